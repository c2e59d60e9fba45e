#pragma once
// The separator pass's line rule: marks each line of a file list by kind
// and puts a separator line directly above each line that opens a file
// entry; and the way back, which takes the marks out again. Pure: no I/O.

#include <cstddef>
#include <string>
#include <string_view>

#include "config/ConfigRecord.h"
#include "convert/engine/EntryLayout.h"
#include "convert/engine/SeparatorLine.h"

namespace quill {

// Carried from line to line through one pass: after an entry head and
// before a line that ends the entry.
struct SeparatorState {
  bool InEntry = false;
};

// What the rules need beside the line, made once per pass.
struct SeparatorRules {
  EntryLayout Layout = EntryLayout::Counter;
  std::string Line;     // the separator line
  std::string Code;     // its colour code, as the line carries it
  std::string Written;  // the line as the list holds it after the run: a pcb run converts codes in it too
};

SeparatorRules MakeSeparatorRules(const ConfigRecord& config, EntryLayout layout, bool colours);

// An entry head in the rules' layout. The separator line itself is none,
// whatever its text: it stands above an entry, it never opens one.
bool IsHeadLine(std::string_view line, const SeparatorRules& rules);
// An entry head that does not begin with 08h, "┌" or "+": it gets a
// separator line right above it, and an old one there is dropped.
bool OpensEntry(std::string_view line, const SeparatorRules& rules);

// What a line is to the rule, whatever marks it had already.
enum class LineKind {
  Text,          // outside an entry: carries the text-line mark
  EntryHead,     // opens an entry
  Continuation,  // inside an entry: carries the continuation mark
  OldSeparator,  // dropped
  Unmarked,      // the way back: a line that carried no mark
};

// What the rule produces for a line, without copying it: the separator
// line first where WritesSeparator is set, then, where WritesOutput is,
// Head, Mark and Tail (views into currentLine and the marks, valid while
// currentLine is) and the rest of the line.
struct SeparatorLines {
  LineKind Kind = LineKind::Text;
  bool WritesSeparator = false;
  bool WritesOutput = false;
  std::string_view Head;
  std::string_view Mark;
  std::string_view Tail;
};

// currentLine may be only the line's first bytes: RuleLookahead of them
// when the line is that long, so that its size tells whether it is whole.
// nextOpensEntry: OpensEntry for the line after it (false after the last).
void SeparatorLineRule(std::string_view currentLine, bool nextOpensEntry, SeparatorState& state,
                       SeparatorLines& produced, const SeparatorRules& rules);
// The way back to the unmarked list: old separator lines above entries
// dropped, the text-line mark and the entry mark taken out, and the 34
// blanks of the description column in place of the continuation mark (a
// continuation line with no text comes back empty).
void StripLineRule(std::string_view currentLine, bool nextOpensEntry, SeparatorLines& produced,
                   const SeparatorRules& rules);

// The description column's indentation, which the continuation mark replaces.
inline constexpr std::size_t IndentationWidth = 34;

}  // namespace quill

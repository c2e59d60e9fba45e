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
[[gnu::always_inline]] inline bool IsHeadLine(std::string_view line, const SeparatorRules& rules) {
  return IsEntryHead(line, rules.Layout) && line != rules.Line && line != rules.Written;
}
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

// How a line's bytes are written, if at all.
enum class LineOutput : unsigned char {
  None,              // dropped
  AsItIs,            // already marked, or needing no mark
  WithTextMark,      // 08h, then the line
  WithEntryMark,     // the first 18 bytes, FFh, the rest
  WithContinuation,  // "+" FFh in place of the indentation
  WithoutFirstByte,  // the way back: the text-line mark taken out
  WithoutEntryMark,  // the 19th byte taken out
  WithIndentation,   // 34 blanks in place of the "+" FFh (nothing where no text follows)
};

// What the rule does with a line, decided from its first bytes: a value
// of a few bytes, so that a pass over many lines writes each at once.
struct LineAction {
  LineKind Kind = LineKind::Text;
  LineOutput Output = LineOutput::None;
  bool WritesSeparator = false;
};

// The marks and the bytes the rules look at.
namespace marks {
inline constexpr char TextLine = '\x08';
inline constexpr char Continuation = '+';
inline constexpr char Entry = '\xFF';
inline constexpr std::string_view TextLineBytes = "\x08";
inline constexpr std::string_view EntryBytes = "\xFF";
inline constexpr std::string_view ContinuationBytes = "+\xFF";
inline constexpr char BoxCorner = '\xDA';  // "┌": a heading box that closes the entries above it
inline constexpr std::size_t EntryHeadKept = 18;
inline constexpr std::string_view UsualIndentation = "                                  ";
}  // namespace marks

// Character k (from 1) is byte; false when the line is shorter than k.
inline bool CharIs(std::string_view line, std::size_t k, char byte) { return line.size() >= k && line[k - 1] == byte; }

inline bool IsOldSeparator(std::string_view line, bool nextOpensEntry, const SeparatorRules& rules) {
  return nextOpensEntry && IsSeparatorShaped(line, rules.Code);
}

// The rules below as actions (same arguments). Asked of every line, so
// inlined where it is asked (as are the tests and the parts it uses).
[[gnu::always_inline]] inline LineAction SeparatorLineAction(std::string_view currentLine, bool nextOpensEntry,
                                                             SeparatorState& state, const SeparatorRules& rules) {
  // Before the entry-head test: a line of that shape right above an entry
  // is the separator of an earlier run, whatever else it looks like.
  if (IsOldSeparator(currentLine, nextOpensEntry, rules)) return {LineKind::OldSeparator, LineOutput::None, false};
  const bool head = IsHeadLine(currentLine, rules);
  const char first = currentLine.empty() ? '\0' : currentLine.front();
  // After the entry start on purpose: a head that begins with either byte opens nothing.
  state.InEntry = (state.InEntry || head) && first != marks::BoxCorner && first != marks::TextLine;

  // Marked lines keep their bytes; no mark drops a byte of the line but
  // the indentation the continuation mark stands for.
  if (!state.InEntry) {
    return {LineKind::Text, first == marks::TextLine ? LineOutput::AsItIs : LineOutput::WithTextMark, false};
  }
  if (head) {
    if (first == marks::Continuation) return {LineKind::EntryHead, LineOutput::AsItIs, false};
    const bool marked =
        rules.Layout == EntryLayout::Counter && CharIs(currentLine, 17, ']') && CharIs(currentLine, 19, ' ');
    return {LineKind::EntryHead, marked ? LineOutput::WithEntryMark : LineOutput::AsItIs, true};
  }
  return {LineKind::Continuation, first == marks::Continuation ? LineOutput::AsItIs : LineOutput::WithContinuation,
          false};
}
LineAction StripLineAction(std::string_view currentLine, bool nextOpensEntry, const SeparatorRules& rules);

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

// The bytes an output writes for line (or its first bytes): views into
// line and the marks.
struct LineParts {
  std::string_view Head;
  std::string_view Mark;
  std::string_view Tail;
};
inline LineParts PartsOf(LineOutput output, std::string_view line);

// The description column's indentation, which the continuation mark replaces.
inline constexpr std::size_t IndentationWidth = 34;
static_assert(marks::UsualIndentation.size() == IndentationWidth);
// How many of the line's first bytes the continuation mark replaces.
std::size_t Indentation(std::string_view line);

[[gnu::always_inline]] inline LineParts PartsOf(LineOutput output, std::string_view line) {
  switch (output) {
    case LineOutput::None:
      return {};
    case LineOutput::AsItIs:
      break;
    case LineOutput::WithTextMark:
      return {{}, marks::TextLineBytes, line};
    case LineOutput::WithEntryMark:
      return {line.substr(0, marks::EntryHeadKept), marks::EntryBytes, line.substr(marks::EntryHeadKept)};
    case LineOutput::WithContinuation:
      return {{}, marks::ContinuationBytes, line.substr(Indentation(line))};
    case LineOutput::WithoutFirstByte:
      return {line.substr(1), {}, {}};
    case LineOutput::WithoutEntryMark:
      return {line.substr(0, marks::EntryHeadKept), {}, line.substr(marks::EntryHeadKept + 1)};
    case LineOutput::WithIndentation: {
      const std::string_view text = line.substr(marks::ContinuationBytes.size());
      return {{}, text.empty() ? std::string_view{} : marks::UsualIndentation, text};
    }
  }
  return {line, {}, {}};
}

}  // namespace quill

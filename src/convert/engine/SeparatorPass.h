#pragma once
// The separator pass's line rule: marks each line of a file list by kind and
// puts a separator line in front of each file entry. Pure: no I/O.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "config/ConfigRecord.h"
#include "convert/engine/LineRule.h"

namespace quill {

// How a list shows where a file entry begins. Counter: a download counter
// in brackets, "[" in column 14 and "]" in column 17 ("NAME.EXT     [00]").
// Name: a file name in column 1, as most other boards' lists have it.
enum class EntryLayout { Counter, Name };

// Carried from line to line through one pass.
struct SeparatorState {
  bool InEntry = false;
  // The first bytes of the line read before, as read (not as rewritten):
  // enough of them to tell an old separator line, all the rule looks at.
  std::string PreviousStart;
};

// What the rule produces for one line, in this order: an optional separator
// line, then an optional output line.
struct SeparatorOutput {
  std::optional<std::string> SeparatorLine;
  std::optional<std::string> OutputLine;
};

// ESC "[" SeparatorCode ";1m" SeparatorText, built once per pass. Bytes of
// the code and the text that would end or cut a line in the list (CR, LF,
// Ctrl-Z) are left out.
std::string MakeSeparatorLine(const ConfigRecord& config);

// A separator line of an earlier run: ESC "[", at most two bytes of code,
// ";1m". Every separator line has that shape, whatever its code and text.
bool IsOldSeparatorLine(std::string_view line);

// The first line of a file entry in the given layout.
bool IsEntryHead(std::string_view line, EntryLayout layout);

SeparatorOutput SeparatorLineRule(std::string_view currentLine, SeparatorState& state, std::string_view separatorLine,
                                  EntryLayout layout = EntryLayout::Counter);

// The description column's indentation, which the continuation mark replaces.
inline constexpr std::size_t IndentationWidth = 34;
// The longest file name an entry head of the Name layout may start with.
inline constexpr std::size_t MaxFileNameLength = 255;
// The rule decides within a line's first bytes: the indentation, and in the
// Name layout the file name and the byte after it.
constexpr std::size_t SeparatorRuleLookahead(EntryLayout layout) {
  return layout == EntryLayout::Name ? MaxFileNameLength + 1 : IndentationWidth;
}

// What a line is to the rule, whatever marks it had already.
enum class LineKind {
  Text,          // outside an entry: carries the text-line mark
  EntryHead,     // opens an entry
  Continuation,  // inside an entry: carries the continuation mark
  OldSeparator,  // dropped
};

// The same rule without copying the line: the output line is Head, then
// Mark, then Tail, views into currentLine and the marks, valid while
// currentLine is, and then the rest of the line. currentLine may be only
// the line's first bytes (at least SeparatorRuleLookahead(layout) of them
// when the line is that long): the rule decides the same, and no byte of
// the line is left out.
struct SeparatorLines {
  LineKind Kind = LineKind::Text;
  bool WritesSeparator = false;  // the separator line comes first
  bool WritesOutput = false;
  std::string_view Head;
  std::string_view Mark;
  std::string_view Tail;
};
void SeparatorLineRule(std::string_view currentLine, SeparatorState& state, SeparatorLines& produced,
                       EntryLayout layout = EntryLayout::Counter);

// What one pass did, counted as it goes.
struct SeparatorCounts {
  std::size_t Lines = 0;  // read
  std::size_t TextLines = 0;
  std::size_t EntryHeads = 0;
  std::size_t ContinuationLines = 0;
  std::size_t SeparatorsWritten = 0;
  std::size_t OldSeparatorsRemoved = 0;
  bool operator==(const SeparatorCounts&) const = default;
};

// The pass: the rule over lines that come in pieces.
class SeparatorStream final : public LineRule {
 public:
  explicit SeparatorStream(const ConfigRecord& config, EntryLayout layout = EntryLayout::Counter);
  void Feed(std::string_view piece, bool endsLine, LineSink& out) override;
  const SeparatorCounts& Counts() const { return counts_; }

 private:
  void Decide(std::string_view currentLine, LineSink& out);
  void Count(const SeparatorLines& produced);

  const std::string separatorLine_;  // with its line end: one write
  const EntryLayout layout_;
  const std::size_t lookahead_;
  SeparatorState state_;
  std::string head_;  // the line's first bytes, while they come in short pieces
  enum class Rest { Undecided, Copied, NoOutput };
  Rest rest_ = Rest::Undecided;
  SeparatorCounts counts_;
};

}  // namespace quill

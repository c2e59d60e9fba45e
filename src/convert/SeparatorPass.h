#pragma once
// The separator pass's line rule: marks each line of a file list by kind and
// puts a separator line in front of each file entry. Pure: no I/O.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "config/ConfigRecord.h"
#include "convert/LineStream.h"

namespace quill {

// Carried from line to line through one pass.
struct SeparatorState {
  bool InEntry = false;
  // The first two bytes of the line read before, as read (not as
  // rewritten): all the rule looks at.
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

SeparatorOutput SeparatorLineRule(std::string_view currentLine, SeparatorState& state, std::string_view separatorLine);

// What the rule keeps after an entry or continuation mark: a cut of the
// rule's own, not the screen's width.
inline constexpr std::size_t MarkedTextLength = 80;
// The description column's indentation, which the continuation mark replaces.
inline constexpr std::size_t IndentationWidth = 34;
// The rule decides, and cuts, within a line's first bytes: the
// indentation and the text kept after the continuation mark.
inline constexpr std::size_t SeparatorRuleLookahead = IndentationWidth + MarkedTextLength;

// The same rule without copying the line: the output line is Head, then
// Mark, then Tail, views into currentLine and the marks, valid while
// currentLine is. currentLine may be only the line's first bytes (at least
// SeparatorRuleLookahead of them when the line is that long): the rule
// decides the same, and RestFollows says whether the bytes of the line
// beyond them follow Tail.
struct SeparatorLines {
  bool WritesSeparator = false;  // the separator line comes first
  bool WritesOutput = false;
  std::string_view Head;
  std::string_view Mark;
  std::string_view Tail;
  bool RestFollows = false;
};
void SeparatorLineRule(std::string_view currentLine, SeparatorState& state, SeparatorLines& produced);

// The pass: the rule over lines that come in pieces.
class SeparatorStream final : public LineStream {
 public:
  explicit SeparatorStream(const ConfigRecord& config);
  void Feed(std::string_view piece, bool endsLine, LineSink& out) override;

 private:
  void Decide(std::string_view currentLine, LineSink& out);

  const std::string separatorLine_;  // with its line end: one write
  SeparatorState state_;
  std::string head_;  // the line's first bytes, while they come in short pieces
  enum class Rest { Undecided, Copied, Dropped, NoOutput };
  Rest rest_ = Rest::Undecided;
};

}  // namespace quill

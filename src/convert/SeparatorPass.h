#pragma once
// The separator pass's line rule: marks each line of a file list by kind and
// puts a separator line in front of each file entry. Pure: no I/O.

#include <optional>
#include <string>
#include <string_view>

#include "config/ConfigRecord.h"

namespace quill {

// Carried from line to line through one pass.
struct SeparatorState {
  bool InEntry = false;
  std::string PreviousLine;  // the line read before, as read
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

SeparatorOutput SeparatorLineRule(std::string_view CurrentLine, SeparatorState& state, std::string_view separatorLine);

// The same rule for a long pass, without copying the line: the output line
// is Head, then Mark, then Tail, views into CurrentLine and the marks,
// valid while CurrentLine is.
struct SeparatorLines {
  bool WritesSeparator = false;  // the separator line comes first
  bool WritesOutput = false;
  std::string_view Head;
  std::string_view Mark;
  std::string_view Tail;
};
void SeparatorLineRule(std::string_view CurrentLine, SeparatorState& state, SeparatorLines& produced);

}  // namespace quill

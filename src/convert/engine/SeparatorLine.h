#pragma once
// The separator line a run writes above each entry, and the shape by
// which the separator lines of earlier runs are known again.

#include <cstddef>
#include <string>
#include <string_view>

#include "config/ConfigRecord.h"
#include "screen/ControlBytes.h"

namespace quill {

// ESC "[" SeparatorCode ";1m" SeparatorText, built once per pass. Bytes of
// the code and the text that would end or cut a line in the list (CR, LF,
// Ctrl-Z) are left out.
std::string MakeSeparatorLine(const ConfigRecord& config);
// The SeparatorCode as that line carries it.
std::string MakeSeparatorCode(const ConfigRecord& config);

// The longest line still taken for an old separator line.
inline constexpr std::size_t MaxOldSeparatorLength = 255;

// The shape of a separator line, at most 255 bytes: ESC "[", a code the
// setup writes (none, or "3" and a digit 0-7) or ownCode, then ";1m". It
// makes an old separator line only right above a line that opens an
// entry; elsewhere it is a line like any other (a sysop's own heading).
bool MatchesSeparatorShape(std::string_view line, std::string_view ownCode);
// Asked of every line, and most are told apart by their first byte.
inline bool IsSeparatorShaped(std::string_view line, std::string_view ownCode) {
  return !line.empty() && line.front() == static_cast<char>(ControlByte::Escape) &&
         MatchesSeparatorShape(line, ownCode);
}

}  // namespace quill

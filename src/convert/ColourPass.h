#pragma once
// The colour-code pass's line rule: PCBoard "@X" codes become ANSI colour
// selections. Pure: no I/O, no state between lines.

#include <array>
#include <string>
#include <string_view>

#include "config/ConfigRecord.h"

namespace quill {

// The bytes written for each PCBoard colour 1..15 (at [n - 1]), made once
// per pass from the settings.
using ColourSelections = std::array<std::string, ConfigRecord::PcbColours>;

ColourSelections MakeColourSelections(const ConfigRecord& config);

std::string ColourLineRule(std::string_view CurrentLine, const ColourSelections& selections);
// The same for a long pass: the result views CurrentLine when the line
// holds no code, and otherwise buffer, which the caller keeps from line to
// line.
std::string_view ColourLineRule(std::string_view CurrentLine, const ColourSelections& selections, std::string& buffer);

}  // namespace quill

#pragma once
// The seven colours the setup offers, with the ANSI colour index and the
// SGR foreground parameter derived from each. Shared by DeriveCodes and the
// colour screens.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "screen/AnsiColourOrder.h"

namespace quill {

struct ColourTableRow {
  std::uint8_t ScreenColour;  // PC text palette foreground

  // The ECMA-48 colour number 0..7 of its hue.
  constexpr std::uint8_t AnsiIndex() const { return AnsiColourOfVga(ScreenColour); }
  // The SGR foreground parameter: "3" and the colour number.
  std::string SeparatorCode() const { return {'3', static_cast<char>('0' + AnsiIndex())}; }
};

inline constexpr std::array<ColourTableRow, 7> ColourTable = {{
    {2},   // green
    {3},   // cyan
    {4},   // red
    {5},   // magenta
    {9},   // light blue
    {14},  // yellow
    {15},  // white
}};

// The row for a screen colour, if it is one of the seven.
constexpr std::optional<ColourTableRow> FindColourRow(std::uint8_t screenColour) {
  for (const ColourTableRow& row : ColourTable) {
    if (row.ScreenColour == screenColour) return row;
  }
  return std::nullopt;
}

}  // namespace quill

#pragma once
// The seven colours the setup offers, with the ANSI colour index and the
// SGR foreground parameter derived from each. Shared by DeriveCodes and the
// colour screens.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quill {

struct ColourTableRow {
  std::uint8_t ScreenColour;   // PC text palette foreground
  std::uint8_t AnsiIndex;      // ECMA-48 colour number 0..7
  std::string_view SeparatorCode;
};

inline constexpr std::array<ColourTableRow, 7> ColourTable = {{
    {2, 2, "32"},   // green
    {3, 6, "36"},   // cyan
    {4, 1, "31"},   // red
    {5, 5, "35"},   // magenta
    {9, 4, "34"},   // light blue
    {14, 3, "33"},  // yellow
    {15, 7, "37"},  // white
}};

// The row for a screen colour, if it is one of the seven.
constexpr std::optional<ColourTableRow> FindColourRow(std::uint8_t screenColour) {
  for (const ColourTableRow& row : ColourTable) {
    if (row.ScreenColour == screenColour) return row;
  }
  return std::nullopt;
}

}  // namespace quill

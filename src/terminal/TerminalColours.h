#pragma once
// How the colours of a text cell are said to a terminal. The colours come
// from the adapter's DAC (so a palette fade shows), and are sent as 24-bit
// values, as the nearest xterm 256-colour entry, or as the nearest of the 16
// ANSI colours, whichever the terminal announces it can show.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "screen/ScreenModel.h"

namespace quill {

enum class ColourMode { Ansi16, Xterm256, TrueColour };

// COLORTERM (may be null) and the terminfo "colors" number (-1 when absent).
ColourMode ChooseColourMode(const char* colorTerm, int terminfoColours);

struct Rgb8 {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  friend constexpr bool operator==(const Rgb8&, const Rgb8&) = default;
};

// 6-bit DAC parts to 8 bits, rounded: 63 gives 255, 21 gives 85.
Rgb8 ScaleToRgb8(Rgb6 colour);
// The entry of the xterm table, 16..255, nearest to the colour (entries 0..15
// are left out: users configure them).
int NearestXterm256(Rgb8 colour);
// The standard VGA text colour, 0..15 (0..7 with darkOnly), nearest to the colour.
int NearestVgaColour(Rgb6 colour, bool darkOnly);

// A colour as one mode sends it: 0xRRGGBB, an xterm table entry, or a VGA
// text colour 0..15. Equal values give equal output within one mode.
using TerminalColour = std::uint32_t;

struct CellStyle {
  TerminalColour Foreground = 0;
  TerminalColour Background = 0;
  bool Blink = false;
  friend constexpr bool operator==(const CellStyle&, const CellStyle&) = default;
};

class TerminalColours {
 public:
  explicit TerminalColours(ColourMode mode) : mode_(mode) {}

  ColourMode Mode() const { return mode_; }
  // The look of an attribute byte under the screen's current palette.
  CellStyle StyleOf(const ScreenModel& screen, std::uint8_t attr) const;
  // The same for all 256 attributes at once, resolving each palette colour
  // only once.
  std::array<CellStyle, 256> StyleTable(const ScreenModel& screen) const;
  // One SGR sequence that takes the terminal from the style it shows (none
  // when unknown, after a reset) to the new one; nothing when they agree.
  void AppendSgrChange(std::string& out, const std::optional<CellStyle>& shown, const CellStyle& wanted) const;

 private:
  TerminalColour Resolve(Rgb6 colour, bool background) const;
  void AppendColour(std::string& out, TerminalColour colour, bool background) const;

  ColourMode mode_;
};

}  // namespace quill

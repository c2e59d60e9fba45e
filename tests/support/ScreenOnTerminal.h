#pragma once
// Whether a played terminal shows the emulated screen: every cell that fits
// in its glyph and colours as the renderer's colour mode and character set
// give them, a blank (space, NUL, FFh) by its background alone, and the
// part of a larger terminal outside the screen blank in its default
// colours.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "screen/ScreenModel.h"
#include "support/PlayedTerminal.h"
#include "terminal/GlyphEncoding.h"
#include "terminal/TerminalColours.h"

namespace quill::test_support {

inline bool IsBlankGlyph(std::uint8_t glyph) { return glyph == ' ' || glyph == 0x00 || glyph == 0xFF; }

// The first cell that looks different, described; nothing where all agree.
inline std::optional<std::string> FirstDifference(const PlayedTerminal& terminal, const ScreenModel& screen,
                                                  ColourMode mode,
                                                  const GlyphEncoding& glyphs = GlyphEncoding::Utf8()) {
  const std::array<CellStyle, 256> styles = TerminalColours(mode).StyleTable(screen);
  const auto blankLooking = [&glyphs](const std::string& shown) {
    constexpr std::uint8_t blanks[] = {0x20, 0x00, 0xFF};
    return std::any_of(std::begin(blanks), std::end(blanks),
                       [&](std::uint8_t glyph) { return shown == glyphs.BytesOf(glyph); });
  };
  for (int row = 1; row <= terminal.Rows(); ++row) {
    for (int column = 1; column <= terminal.Columns(); ++column) {
      const PlayedTerminal::Shown& shown = terminal.At(column, row);
      const auto where = [column, row] {
        std::ostringstream text;
        text << "cell " << column << "," << row << ": ";
        return text;
      };
      if (column > ScreenModel::Columns || row > ScreenModel::Rows) {
        if (shown.Glyph != " " || shown.Background != PlayedTerminal::DefaultColour) {
          return where().str() + "outside the screen, not blank in the default colours";
        }
        continue;
      }
      const Cell& cell = screen.CellAt(column, row);
      const CellStyle& style = styles[cell.Attr];
      if (IsBlankGlyph(cell.Glyph) ? !blankLooking(shown.Glyph) : shown.Glyph != glyphs.BytesOf(cell.Glyph)) {
        return where().str() + "glyph " + testing::PrintToString(shown.Glyph) + " for byte " +
               std::to_string(cell.Glyph);
      }
      if (!IsBlankGlyph(cell.Glyph) && shown.Foreground != style.Foreground) {
        return where().str() + "foreground " + std::to_string(shown.Foreground) + ", wanted " +
               std::to_string(style.Foreground);
      }
      if (shown.Background != style.Background) {
        return where().str() + "background " + std::to_string(shown.Background) + ", wanted " +
               std::to_string(style.Background);
      }
      if (shown.Blink != style.Blink) return where().str() + "blink " + std::to_string(shown.Blink);
    }
  }
  return std::nullopt;
}

}  // namespace quill::test_support

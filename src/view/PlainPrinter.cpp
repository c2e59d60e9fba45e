/*
 * Turns canvas rows into lines of text with SGR colours and writes them out one at a time.
 * PlainRowText trims the blank end of a row, then follows the colour in force from cell to cell,
 * so that a sequence is added only where the style may change. PrintCanvas stops at the first
 * failed write.
 */
#include "view/PlainPrinter.h"

#include <array>
#include <optional>

#include "screen/Cp437.h"
#include "screen/TextColours.h"
#include "terminal/TerminalColours.h"

namespace quill {

namespace {

constexpr std::string_view Reset = "\x1b[0m";

// Built on first use and then shared by all rows; the attribute byte is the index.
const std::array<CellStyle, 256>& Styles() {
  static const std::array<CellStyle, 256> styles = TerminalColours(ColourMode::Ansi16).StyleTable(ScreenModel{});
  return styles;
}

// The foreground does not count, since a blank shows none of it. A coloured background or the
// blink bit keeps the cell.
bool BlankOnBlack(Cell cell) {
  const bool blankGlyph = cell.Glyph == ' ' || cell.Glyph == 0x00 || cell.Glyph == 0xFF;
  return blankGlyph && (cell.Attr & (TextColour::BackgroundBits | TextColour::Blink)) == 0;
}

}  // namespace

std::string PlainRowText(const Canvas& canvas, int row, const GlyphEncoding& glyphs) {
  const auto cells = canvas.Row(row);
  std::size_t end = cells.size();
  while (end > 0 && BlankOnBlack(cells[end - 1])) --end;

  const TerminalColours colours(ColourMode::Ansi16);
  std::string text;
  // Nothing while the reader's default colours are in force.
  std::optional<CellStyle> shown;
  bool atDefault = true;
  for (std::size_t at = 0; at < end; ++at) {
    const Cell cell = cells[at];
    if (cell.Attr == ScreenModel::StartupAttr) {
      // Reset returns to the reader's own colours, and shown is emptied with it, so the next
      // coloured cell is not compared with a style no longer in force.
      if (!atDefault) text += Reset;
      atDefault = true;
      shown.reset();
    } else {
      const CellStyle& wanted = Styles()[cell.Attr];
      colours.AppendSgrChange(text, shown, wanted);
      shown = wanted;
      atDefault = false;
    }
    glyphs.Append(text, cell.Glyph);
  }
  if (!atDefault) text += Reset;
  text += '\n';
  return text;
}

Status PrintCanvas(const Canvas& canvas, OutputWriter& out, const GlyphEncoding& glyphs) {
  for (int row = 1; row <= canvas.Rows(); ++row) {
    if (const Status written = out.Write(PlainRowText(canvas, row, glyphs)); !written) return written;
  }
  return out.Flush();
}

}  // namespace quill

/*
 * Turns the emulated screen into text by passing each cell's glyph to a writer function; colours
 * and the cursor play no part.
 */
#include "screen/ScreenDump.h"

#include "screen/Cp437.h"

namespace quill {

namespace {

std::string RowBytes(const ScreenModel& screen, int row, const GlyphWriter& writeGlyph) {
  std::string out;
  for (int column = 1; column <= ScreenModel::Columns; ++column) writeGlyph(out, screen.CellAt(column, row).Glyph);
  return out;
}

}  // namespace

std::string RowText(const ScreenModel& screen, int row) { return RowBytes(screen, row, AppendCp437AsUtf8); }

std::string ScreenText(const ScreenModel& screen, const GlyphWriter& writeGlyph) {
  const GlyphWriter& write = writeGlyph ? writeGlyph : GlyphWriter(AppendCp437AsUtf8);
  std::string out;
  std::string pendingEmptyRows;
  for (int row = 1; row <= ScreenModel::Rows; ++row) {
    std::string text = RowBytes(screen, row, write);
    // For an all-blank row the search gives npos, npos + 1 wraps to 0, and the whole row is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty()) {
      pendingEmptyRows += '\n';
      continue;
    }
    // The empty rows held back turn out to lie above text, so they count.
    out += pendingEmptyRows;
    pendingEmptyRows.clear();
    out += text;
    out += '\n';
  }
  return out;
}

}  // namespace quill

/*
 * Turns the cells of the emulated screen into UTF-8 lines, taking only the glyphs and ignoring the
 * attributes.
 */
#include "screen/ScreenDump.h"

#include "screen/Cp437.h"

namespace quill {

std::string RowText(const ScreenModel& screen, int row) {
  std::string out;
  for (int column = 1; column <= ScreenModel::Columns; ++column) {
    AppendCp437AsUtf8(out, screen.CellAt(column, row).Glyph);
  }
  return out;
}

std::string ScreenText(const ScreenModel& screen) {
  std::string out;
  std::string pendingEmptyRows;
  for (int row = 1; row <= ScreenModel::Rows; ++row) {
    std::string text = RowText(screen, row);
    // In a blank row nothing is found, and npos + 1 wraps to 0, so the whole row is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty()) {
      // Held back until a later row has text, which keeps inner empty rows and drops those at the
      // bottom.
      pendingEmptyRows += '\n';
      continue;
    }
    out += pendingEmptyRows;
    pendingEmptyRows.clear();
    out += text;
    out += '\n';
  }
  return out;
}

}  // namespace quill

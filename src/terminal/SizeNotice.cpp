/*
 * Builds the size notice in two steps: the text is wrapped and cut to rows, then the rows are
 * joined behind a clearing sequence.
 */
#include "terminal/SizeNotice.h"

#include <algorithm>

#include "screen/ScreenModel.h"
#include "screen/WordWrap.h"

namespace quill {

bool TooSmallForScreen(TerminalSize size, int rowsNeeded) {
  return size.Columns < ScreenModel::Columns || size.Rows < rowsNeeded;
}

std::vector<std::string> SizeNoticeRows(TerminalSize size, int rowsNeeded) {
  const std::string text = "quill needs a window of " + std::to_string(ScreenModel::Columns) + " x " +
                           std::to_string(rowsNeeded) + "; this one is " + std::to_string(size.Columns) + " x " +
                           std::to_string(size.Rows) + ". Make it larger to see the screen.";
  // A reported width or height of 0 counts as 1, so the wrap width is never zero.
  std::vector<std::string> rows = WrapAtWords(text, static_cast<std::size_t>(std::max(size.Columns, 1)));
  rows.resize(std::min(rows.size(), static_cast<std::size_t>(std::max(size.Rows, 1))));
  return rows;
}

std::string SizeNotice(TerminalSize size, int rowsNeeded) {
  // Colours are reset before the erase, so the cleared window does not keep an earlier background.
  std::string bytes = "\x1b[0m\x1b[H\x1b[2J";
  const std::vector<std::string> rows = SizeNoticeRows(size, rowsNeeded);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    // Breaks go only between rows: one after the last could scroll a full window.
    if (row > 0) bytes += "\r\n";
    bytes += rows[row];
  }
  return bytes;
}

}  // namespace quill

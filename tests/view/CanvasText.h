#pragma once
// The canvas as the view tests compare it: each row's glyph bytes without
// trailing blanks, and one cell's attribute.

#include <string>
#include <vector>

#include "view/Canvas.h"

namespace quill::test_support {

inline std::string CanvasRowBytes(const Canvas& canvas, int row) {
  std::string bytes;
  for (const Cell cell : canvas.Row(row)) bytes += static_cast<char>(cell.Glyph);
  bytes.erase(bytes.find_last_not_of(' ') + 1);
  return bytes;
}

inline std::vector<std::string> CanvasRows(const Canvas& canvas) {
  std::vector<std::string> rows;
  for (int row = 1; row <= canvas.Rows(); ++row) rows.push_back(CanvasRowBytes(canvas, row));
  return rows;
}

}  // namespace quill::test_support

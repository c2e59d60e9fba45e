#pragma once
// One row's attributes as two hex digits per cell, separated by spaces, for
// columns first..last: what a test compares the colours of a screen by.

#include <cstdio>
#include <string>

#include "screen/ScreenModel.h"

namespace quill {

inline std::string RowAttrs(const ScreenModel& screen, int row, int first = 1, int last = ScreenModel::Columns) {
  std::string out;
  for (int column = first; column <= last; ++column) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%02X", screen.CellAt(column, row).Attr);
    if (!out.empty()) out += ' ';
    out += hex;
  }
  return out;
}

}  // namespace quill

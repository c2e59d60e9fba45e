#pragma once
// A text the screen shows wrapped over several rows, read back: the rows
// from the given one down to the first empty one, trailing blanks cut,
// joined by single blanks. It equals the original text only where every
// break was at a blank.

#include <string>

#include "screen/ScreenDump.h"
#include "screen/ScreenModel.h"

namespace quill::test_support {

inline std::string JoinedRows(const ScreenModel& screen, int row) {
  std::string joined;
  for (; row <= ScreenModel::Rows; ++row) {
    std::string text = RowText(screen, row);
    text.erase(text.find_last_not_of(' ') + 1);
    if (text.empty()) break;
    joined += (joined.empty() ? "" : " ") + text;
  }
  return joined;
}

}  // namespace quill::test_support

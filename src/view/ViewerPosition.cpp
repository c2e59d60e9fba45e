#include "view/ViewerPosition.h"

#include <algorithm>

#include "screen/KeyCodes.h"

namespace quill {

ViewerPosition::ViewerPosition(int canvasRows, int windowRows)
    : canvasRows_(std::max(canvasRows, 0)), windowRows_(std::max(windowRows, 1)) {}

int ViewerPosition::MaxFirstRow() const { return std::max(canvasRows_ - windowRows_ + 1, 1); }

int ViewerPosition::LastRow() const { return std::min(first_ + windowRows_ - 1, canvasRows_); }

int ViewerPosition::PerCent() const {
  if (canvasRows_ <= windowRows_) return 100;
  return static_cast<int>(static_cast<long long>(LastRow()) * 100 / canvasRows_);
}

bool ViewerPosition::Scroll(std::uint8_t scanCode) {
  int wanted = first_;
  switch (scanCode) {
    case ScanCode::Up:
      wanted = first_ - 1;
      break;
    case ScanCode::Down:
      wanted = first_ + 1;
      break;
    case ScanCode::PageUp:
      wanted = first_ - windowRows_;
      break;
    case ScanCode::PageDown:
      wanted = first_ + windowRows_;
      break;
    case ScanCode::Home:
      wanted = 1;
      break;
    case ScanCode::End:
      wanted = MaxFirstRow();
      break;
    default:
      return false;
  }
  first_ = std::clamp(wanted, 1, MaxFirstRow());
  return true;
}

}  // namespace quill

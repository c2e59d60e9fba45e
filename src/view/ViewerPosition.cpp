/*
 * Keeps the viewer's first visible row within the canvas and works out its progress figure. Scroll
 * turns a key into a wanted row, which may lie outside the canvas, and MoveTo clamps it; a change
 * of canvas or window size clamps the position again.
 */
#include "view/ViewerPosition.h"

#include <algorithm>

namespace quill {

ViewerPosition::ViewerPosition(int canvasRows, int windowRows)
    : canvasRows_(std::max(canvasRows, 0)), windowRows_(std::max(windowRows, 1)) {}

// With 100 rows and a window of 25 this is 76, which shows rows 76 to 100; a canvas shorter than
// the window gives 1.
int ViewerPosition::MaxFirstRow() const { return std::max(canvasRows_ - windowRows_ + 1, 1); }

int ViewerPosition::LastRow() const { return std::min(first_ + windowRows_ - 1, canvasRows_); }

int ViewerPosition::PerCent(bool complete, double readFraction) const {
  if (complete && canvasRows_ <= windowRows_) return 100;
  if (canvasRows_ == 0) return 0;
  const double down = static_cast<double>(LastRow()) / canvasRows_;
  if (complete) return static_cast<int>(static_cast<long long>(LastRow()) * 100 / canvasRows_);
  // Held at 99 until the layout is complete. Row 50 of 200 with half the file read gives 0.25 *
  // 0.5 * 100, so 12.
  return std::min(static_cast<int>(down * std::clamp(readFraction, 0.0, 1.0) * 100), 99);
}

std::optional<int> ViewerPosition::WantedFirstRow(Key key) const {
  const int page = windowRows_;
  if (key.Extended) {
    switch (key.Code) {
      case ScanCode::Up:
        return first_ - 1;
      case ScanCode::Down:
        return first_ + 1;
      case ScanCode::PageUp:
        return first_ - page;
      case ScanCode::PageDown:
        return first_ + page;
      case ScanCode::Home:
        return 1;
      case ScanCode::End:
        return EndRow;
      default:
        return std::nullopt;
    }
  }
  switch (key.Code) {
    case 'k':
      return first_ - 1;
    case 'j':
      return first_ + 1;
    case 'b':
      return first_ - page;
    case ' ':
      return first_ + page;
    case 'g':
      return 1;
    case 'G':
      return EndRow;
    default:
      return std::nullopt;
  }
}

void ViewerPosition::MoveTo(int firstRow) { first_ = std::clamp(firstRow, 1, MaxFirstRow()); }

void ViewerPosition::SetCanvasRows(int canvasRows) {
  canvasRows_ = std::max(canvasRows, 0);
  MoveTo(first_);
}

void ViewerPosition::SetWindowRows(int windowRows) {
  windowRows_ = std::max(windowRows, 1);
  MoveTo(first_);
}

bool ViewerPosition::Scroll(Key key) {
  const std::optional<int> wanted = WantedFirstRow(key);
  if (wanted) MoveTo(*wanted);
  // True means the key was a scrolling key, even if the position was already at its limit.
  return wanted.has_value();
}

}  // namespace quill

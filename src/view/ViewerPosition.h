#pragma once
// Which part of a canvas the viewer shows: the first of its canvas rows,
// moved by the scrolling keys and kept so that the window never runs past
// the end while the canvas is longer than the window. The canvas may still
// grow (it is laid out as the reader scrolls) and the window may change
// height (a resize). Pure.

#include <limits>
#include <optional>

#include "screen/KeyCodes.h"

namespace quill {

class ViewerPosition {
 public:
  // A first row past any canvas: where End goes.
  static constexpr int EndRow = std::numeric_limits<int>::max();

  ViewerPosition(int canvasRows, int windowRows);

  int FirstRow() const { return first_; }
  int WindowRows() const { return windowRows_; }
  // The last canvas row in the window that the canvas has (0 when empty).
  int LastRow() const;
  // How far down the canvas the window's bottom is, 0..100; 100 when all
  // of it fits. While the layout is not complete the canvas's end is not
  // the file's: the part of the file read so far scales it, and it stays
  // below 100.
  int PerCent(bool complete = true, double readFraction = 1.0) const;

  // The first row a key asks for, before the canvas is laid out that far:
  // Up, Down, PgUp, PgDn, Home and End, and as in less Space, b, j, k, g
  // and G. Nothing for any other key.
  std::optional<int> WantedFirstRow(Key key) const;
  // Goes to that first row, or as near as the canvas allows.
  void MoveTo(int firstRow);
  // Both keep the window within the canvas.
  void SetCanvasRows(int canvasRows);
  void SetWindowRows(int windowRows);

  // WantedFirstRow and MoveTo in one, for a canvas laid out already: false
  // for a key that does not scroll.
  bool Scroll(Key key);

 private:
  int MaxFirstRow() const;

  int canvasRows_;
  int windowRows_;
  int first_ = 1;
};

}  // namespace quill

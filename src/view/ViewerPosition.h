#pragma once
// Which part of a canvas the viewer shows: the first of its canvas rows,
// moved by the scrolling keys and kept so that the window never runs past
// the end while the canvas is longer than the window. Pure.

#include <cstdint>

namespace quill {

class ViewerPosition {
 public:
  ViewerPosition(int canvasRows, int windowRows);

  int FirstRow() const { return first_; }
  // The last canvas row in the window that the canvas has (0 when empty).
  int LastRow() const;
  // How far down the canvas the window's bottom is, 0..100; 100 when all
  // of it fits.
  int PerCent() const;
  // Up, Down, PgUp, PgDn, Home and End; false for any other scan code.
  bool Scroll(std::uint8_t scanCode);

 private:
  int MaxFirstRow() const;

  int canvasRows_;
  int windowRows_;
  int first_ = 1;
};

}  // namespace quill

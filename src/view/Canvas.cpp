#include "view/Canvas.h"

#include <algorithm>

namespace quill {

Canvas::Canvas(int rowLimit) : rowLimit_(std::max(rowLimit, 1)) {}

std::size_t Canvas::Index(int column, int row) const {
  return static_cast<std::size_t>(row - 1) * Columns + static_cast<std::size_t>(column - 1);
}

void Canvas::GrowTo(int row) {
  if (row <= rows_) return;
  rows_ = row;
  cells_.resize(static_cast<std::size_t>(rows_) * Columns, Blank);
}

Cell Canvas::At(int column, int row) const { return row <= rows_ ? cells_[Index(column, row)] : Blank; }

std::span<const Cell> Canvas::Row(int row) const {
  return std::span<const Cell>(cells_).subspan(Index(1, row), Columns);
}

void Canvas::Set(int column, int row, Cell cell) {
  GrowTo(row);
  cells_[Index(column, row)] = cell;
}

void Canvas::Fill(int row, int first, int last, Cell cell) {
  if (first > last) return;
  GrowTo(row);
  std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(Index(first, row)),
            cells_.begin() + static_cast<std::ptrdiff_t>(Index(last, row)) + 1, cell);
}

void Canvas::FillRows(int first, int last, Cell cell) {
  last = std::min(last, rows_);
  if (first > last) return;
  std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(Index(1, first)),
            cells_.begin() + static_cast<std::ptrdiff_t>(Index(Columns, last)) + 1, cell);
}

void Canvas::Clear() {
  cells_.clear();
  rows_ = 0;
}

}  // namespace quill

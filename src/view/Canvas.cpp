/*
 * Cells live in separately allocated bands, found by splitting the zero-based row number into a
 * band and a row within it. Set and Fill grow the canvas to their row before writing; At and
 * FillRows never grow it. Rows and columns are not checked against the limits here, so callers
 * keep to the ranges given in the header.
 */
#include "view/Canvas.h"

#include <algorithm>

namespace quill {

Canvas::Canvas(int rowLimit) : rowLimit_(std::max(rowLimit, 1)) {}

std::span<Cell> Canvas::MutableRow(int row) {
  const auto index = static_cast<std::size_t>(row - 1);
  // Row 300 has index 299: band 1, row 43 within it, so its cells start at 3440.
  Band& band = *bands_[index / BandRows];
  return std::span<Cell>(band).subspan(index % BandRows * Columns, Columns);
}

void Canvas::GrowTo(int row) {
  if (row <= rows_) return;
  rows_ = row;
  // Rounded up: 256 rows need one band, 257 need two.
  const auto bandsNeeded = static_cast<std::size_t>((rows_ + BandRows - 1) / BandRows);
  while (bands_.size() < bandsNeeded) {
    auto band = std::make_unique<Band>();
    band->fill(Blank);
    bands_.push_back(std::move(band));
  }
}

Cell Canvas::At(int column, int row) const {
  return row <= rows_ ? Row(row)[static_cast<std::size_t>(column - 1)] : Blank;
}

std::span<const Cell> Canvas::Row(int row) const {
  const auto index = static_cast<std::size_t>(row - 1);
  const Band& band = *bands_[index / BandRows];
  return std::span<const Cell>(band).subspan(index % BandRows * Columns, Columns);
}

void Canvas::Set(int column, int row, Cell cell) {
  GrowTo(row);
  MutableRow(row)[static_cast<std::size_t>(column - 1)] = cell;
}

void Canvas::Fill(int row, int first, int last, Cell cell) {
  if (first > last) return;
  GrowTo(row);
  const std::span<Cell> cells = MutableRow(row);
  std::fill(cells.begin() + (first - 1), cells.begin() + last, cell);
}

void Canvas::FillRows(int first, int last, Cell cell) {
  // Rows past rows_ may have no band behind them, so the range is cut before MutableRow is called.
  last = std::min(last, rows_);
  for (int row = std::max(first, 1); row <= last; ++row) std::ranges::fill(MutableRow(row), cell);
}

void Canvas::Clear() {
  bands_.clear();
  bands_.shrink_to_fit();
  rows_ = 0;
}

}  // namespace quill

#pragma once
// A drawing 80 columns wide and as many rows as its content needs: what a
// caller's terminal would have shown of a whole file, before any of it
// scrolled away. Rows are counted from 1 at the top.
//
// The rows are kept in bands of a fixed number of rows, so a long drawing
// grows a band at a time and never needs room for a second copy of itself.

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "screen/ScreenModel.h"

namespace quill {

class Canvas {
 public:
  static constexpr int Columns = ScreenModel::Columns;
  // Holds a 10 MB list (about 200,000 rows) many times over; a file that
  // would draw further is cut there. 160 bytes a row: 160 MB at the limit.
  static constexpr int DefaultRowLimit = 1'000'000;
  static constexpr Cell Blank{' ', ScreenModel::StartupAttr};

  explicit Canvas(int rowLimit = DefaultRowLimit);

  // The highest row anything was drawn on; 0 for an empty drawing.
  int Rows() const { return rows_; }
  int RowLimit() const { return rowLimit_; }
  // The file went on past the last row the canvas may have.
  bool Truncated() const { return truncated_; }
  void MarkTruncated() { truncated_ = true; }

  // Any row from 1 to the limit; rows below Rows() read as blank.
  Cell At(int column, int row) const;
  // One row's 80 cells; row from 1 to Rows().
  std::span<const Cell> Row(int row) const;

  // Column 1..80, row 1..RowLimit(); the canvas grows to that row.
  void Set(int column, int row, Cell cell);
  // Columns first..last of one row.
  void Fill(int row, int first, int last, Cell cell);
  // Rows first..last whole, only those the drawing already has.
  void FillRows(int first, int last, Cell cell);
  // Empty again, as before the first cell; its memory is given back.
  void Clear();

 private:
  static constexpr int BandRows = 256;
  using Band = std::array<Cell, static_cast<std::size_t>(BandRows) * Columns>;

  std::span<Cell> MutableRow(int row);
  void GrowTo(int row);

  std::vector<std::unique_ptr<Band>> bands_;
  int rows_ = 0;
  int rowLimit_;
  bool truncated_ = false;
};

}  // namespace quill

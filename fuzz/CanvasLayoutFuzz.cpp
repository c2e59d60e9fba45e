// The canvas layout fed any bytes, whole and in chunks. Checked on every
// input:
// - the cursor stays on the canvas (column 1..80, row 1 to one past the
//   row limit) and the drawing never has more rows than the limit;
// - the sequence being read keeps at most its sixteen parameters, each
//   within its cap, however long or unterminated the sequence is;
// - a drawing cut at the limit has ended, and nothing more is drawn;
// - the bytes written in chunks draw exactly what they draw whole, PCBoard
//   codes cut between two chunks included.
//
// Input: a flag byte (bit 0: PCBoard codes), a row limit byte (1..256, so
// that the limit is reached often), a chunk size byte, then the file.

#include <algorithm>
#include <cstdint>

#include "FuzzSupport.h"
#include "view/CanvasLayout.h"

namespace {

using quill::Canvas;
using quill::CanvasLayout;
using quill::ControlSequence;
using quill::LayoutOptions;
using quill::fuzz::InputReader;

void CheckState(const CanvasLayout& layout, int rowLimit) {
  FUZZ_CHECK(layout.CursorColumn() >= 1 && layout.CursorColumn() <= Canvas::Columns);
  FUZZ_CHECK(layout.CursorRow() >= 1 && layout.CursorRow() <= rowLimit + 1);
  FUZZ_CHECK(layout.Drawing().Rows() >= 0 && layout.Drawing().Rows() <= rowLimit);
  const ControlSequence& sequence = layout.Sequence();
  FUZZ_CHECK(sequence.Count() <= ControlSequence::MaxParameters);
  for (std::size_t index = 0; index < sequence.Count(); ++index) {
    const int value = sequence.Value(index, 0);
    FUZZ_CHECK(value >= 0 && value <= ControlSequence::MaxValue);
  }
  if (layout.Drawing().Truncated()) FUZZ_CHECK(layout.Ended());
}

bool SameDrawing(const Canvas& a, const Canvas& b) {
  if (a.Rows() != b.Rows() || a.Truncated() != b.Truncated()) return false;
  for (int row = 1; row <= a.Rows(); ++row) {
    if (!std::equal(a.Row(row).begin(), a.Row(row).end(), b.Row(row).begin())) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputReader input(data, size);
  const bool pcb = (input.Byte() & 1) != 0;
  const int rowLimit = 1 + input.Byte();
  const std::size_t chunk = 1 + input.Byte() % 64;
  const std::string_view file = input.Rest();
  const LayoutOptions options{pcb, rowLimit};

  CanvasLayout whole(options);
  whole.Write(file);
  whole.Finish();
  CheckState(whole, rowLimit);

  CanvasLayout chunked(options);
  for (std::size_t at = 0; at < file.size(); at += chunk) {
    const bool endedBefore = chunked.Ended();
    const int rowsBefore = chunked.Drawing().Rows();
    chunked.Write(file.substr(at, chunk));
    CheckState(chunked, rowLimit);
    if (endedBefore) FUZZ_CHECK(chunked.Drawing().Rows() == rowsBefore);
  }
  chunked.Finish();
  CheckState(chunked, rowLimit);
  FUZZ_CHECK(SameDrawing(whole.Drawing(), chunked.Drawing()));
  return 0;
}

#pragma once
// A file laid out as far as it is needed: blocks are read and laid out
// only until the canvas has the rows asked for, so the first screen of any
// list stands at once and memory grows with the rows laid out, never with
// the file. Reading stops for good where the layout ends (Ctrl-Z, the row
// limit) or the file does.

#include <limits>
#include <optional>

#include "convert/engine/BlockSource.h"
#include "platform/Error.h"
#include "view/CanvasLayout.h"
#include "view/CountedBlocks.h"

namespace quill {

class CanvasFeed {
 public:
  // source gives the bytes to lay out (the file's, or their conversion for
  // a preview); file counts the file's bytes read for ReadFraction. Both
  // stay the caller's.
  CanvasFeed(BlockSource& source, const CountedBlocks& file, LayoutOptions options = {});

  // Lays out one block more; false when there is nothing left to do.
  bool Step();
  // Steps until the canvas has at least rows rows or the layout is complete.
  void ExtendTo(int rows);
  void ExtendToEnd() { ExtendTo(std::numeric_limits<int>::max()); }

  // The whole file is laid out, as far as it can be: nothing more will change.
  bool Complete() const { return complete_; }
  // The read that stopped the layout early.
  const std::optional<Error>& Failure() const { return failure_; }
  const Canvas& Drawing() const { return layout_.Drawing(); }
  Canvas TakeDrawing() { return layout_.TakeDrawing(); }
  // How much of the file is read: 0.0 to 1.0.
  double ReadFraction() const { return complete_ ? 1.0 : file_.Fraction(); }

 private:
  static constexpr int StepsToTheEnd = 4;

  void End(std::optional<Error> failure);

  BlockSource& source_;
  const CountedBlocks& file_;
  CanvasLayout layout_;
  bool complete_ = false;
  std::optional<Error> failure_;
};

}  // namespace quill

#include "view/CanvasFeed.h"

#include <utility>

namespace quill {

CanvasFeed::CanvasFeed(BlockSource& source, const CountedBlocks& file, LayoutOptions options)
    : source_(source), file_(file), layout_(options) {}

void CanvasFeed::End(std::optional<Error> failure) {
  layout_.Finish();
  complete_ = true;
  failure_ = std::move(failure);
}

bool CanvasFeed::Step() {
  if (complete_) return false;
  const Result<std::string_view> block = source_.Next();
  if (!block) {
    End(block.Failure());
  } else if (block.Value().empty()) {
    End(std::nullopt);
  } else {
    layout_.Write(block.Value());
    if (layout_.Ended()) End(std::nullopt);
  }
  return true;
}

void CanvasFeed::ExtendTo(int rows) {
  while (!complete_ && layout_.Drawing().Rows() < rows) Step();
  // With the file read to its size, the end is a step or two away: taken,
  // a short file shows as complete at once. A file that keeps growing is
  // not followed further.
  for (int step = 0; step < StepsToTheEnd && !complete_ && file_.Fraction() >= 1.0; ++step) Step();
}

}  // namespace quill

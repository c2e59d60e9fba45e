#include "view/ConvertedBlocks.h"

namespace quill {

ConvertedBlocks::ConvertedBlocks(BlockSource& source, LineRule& rule) : reader_(source), rule_(rule) {
  block_.reserve(BlockSize);
}

Result<std::string_view> ConvertedBlocks::Next() {
  block_.clear();
  // As a run reads: a line first, the end tested after it, so an empty
  // list is one empty line.
  while (!ended_ && block_.size() < BlockSize) {
    const Result<LinePiece> piece = reader_.ReadPiece();
    if (!piece) return piece.Failure();
    rule_.Feed(piece.Value().Bytes, piece.Value().EndsLine, sink_);
    if (!piece.Value().EndsLine) continue;
    const Result<bool> atEnd = reader_.AtEnd();
    if (!atEnd) return atEnd.Failure();
    ended_ = atEnd.Value();
    // The rule may still hold a line that waited for the next.
    if (ended_) rule_.Finish(sink_);
  }
  return std::string_view(block_);
}

}  // namespace quill

#pragma once
// A block source that counts what passes through it: how far into a file
// the reading is, for the viewer's per cent and progress line.

#include <cstdint>
#include <string_view>

#include "convert/engine/BlockSource.h"

namespace quill {

class CountedBlocks final : public BlockSource {
 public:
  // size: the file's bytes, as far as known when it was opened.
  CountedBlocks(BlockSource& inner, std::uint64_t size) : inner_(inner), size_(size) {}

  Result<std::string_view> Next() override {
    Result<std::string_view> block = inner_.Next();
    if (block) read_ += block.Value().size();
    return block;
  }
  std::uint64_t BytesRead() const { return read_; }
  // 0.0 to 1.0; a file that grew while read counts as read whole.
  double Fraction() const {
    return size_ == 0 || read_ >= size_ ? 1.0 : static_cast<double>(read_) / static_cast<double>(size_);
  }

 private:
  BlockSource& inner_;
  std::uint64_t size_;
  std::uint64_t read_ = 0;
};

}  // namespace quill

#pragma once
// Bytes in memory as the viewer gets a file: in blocks of a chosen size,
// counted, laid out as far as asked.

#include <cstddef>
#include <string>
#include <string_view>

#include "convert/engine/BlockSource.h"
#include "view/CanvasFeed.h"
#include "view/CountedBlocks.h"

namespace quill::test_support {

class FeedOf {
 public:
  explicit FeedOf(std::string bytes, std::size_t blockSize = 0, LayoutOptions options = {})
      : bytes_(std::move(bytes)),
        blocks_(bytes_, blockSize),
        counted_(blocks_, bytes_.size()),
        feed_(counted_, counted_, options) {}

  CanvasFeed& Feed() { return feed_; }
  const CountedBlocks& Counted() const { return counted_; }

 private:
  std::string bytes_;
  MemoryBlocks blocks_;
  CountedBlocks counted_;
  CanvasFeed feed_;
};

}  // namespace quill::test_support

#pragma once
// What a conversion pass would write, handed out in blocks as it is made:
// a preview reads the list through the same line rules as a run, a block
// at a time, and never holds the list or its conversion whole.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "convert/engine/BlockSource.h"
#include "convert/engine/LineReader.h"
#include "convert/engine/LineRule.h"
#include "convert/engine/LineSink.h"

namespace quill {

class ConvertedBlocks final : public BlockSource {
 public:
  static constexpr std::size_t BlockSize = 64 * 1024;

  // source gives the pass its input, rule is the pass; both stay the
  // caller's.
  ConvertedBlocks(BlockSource& source, LineRule& rule);

  // Whole lines of output until a block is full (a line longer than a
  // block passes in pieces); empty once the input ended.
  Result<std::string_view> Next() override;

 private:
  LineReader reader_;
  LineRule& rule_;
  std::string block_;
  StringSink sink_{block_};
  bool ended_ = false;
};

}  // namespace quill

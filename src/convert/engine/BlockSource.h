#pragma once
// Where a line reader gets its bytes, a block at a time: a file being read,
// or bytes already in memory (a list a viewer holds). A block stays valid
// until the next call.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/NamedFile.h"
#include "platform/Result.h"

namespace quill {

class BlockSource {
 public:
  virtual ~BlockSource() = default;
  // The next block; empty at the end.
  virtual Result<std::string_view> Next() = 0;
};

// Reads a file (which stays the caller's) from its current offset; its
// path names it in the Error of a failed read.
class DescriptorBlocks final : public BlockSource {
 public:
  static constexpr std::size_t DefaultBlockSize = 64 * 1024;
  explicit DescriptorBlocks(const NamedFile& file, std::size_t blockSize = DefaultBlockSize);
  Result<std::string_view> Next() override;

 private:
  const NamedFile& file_;
  std::vector<char> buffer_;
};

// Bytes read from a source before (to look at its start), then the rest of
// the source: the whole as if nothing had been read.
class PrefixedBlocks final : public BlockSource {
 public:
  PrefixedBlocks(std::string prefix, BlockSource& rest) : prefix_(std::move(prefix)), rest_(rest) {}
  Result<std::string_view> Next() override {
    if (prefixGiven_ || prefix_.empty()) return rest_.Next();
    prefixGiven_ = true;
    return std::string_view(prefix_);
  }

 private:
  const std::string prefix_;
  BlockSource& rest_;
  bool prefixGiven_ = false;
};

// Hands out bytes the caller keeps, without a copy: in blocks of at most
// blockSize bytes (a small size tries what a file read in short reads
// would give), the whole at once by default.
class MemoryBlocks final : public BlockSource {
 public:
  explicit MemoryBlocks(std::string_view bytes, std::size_t blockSize = 0);
  Result<std::string_view> Next() override;

 private:
  std::string_view rest_;
  std::size_t blockSize_;
};

}  // namespace quill

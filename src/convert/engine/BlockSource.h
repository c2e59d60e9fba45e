#pragma once
// Where a line reader gets its bytes, a block at a time: a file being read,
// or bytes already in memory (a list a viewer holds). A block stays valid
// until the next call.

#include <cstddef>
#include <string_view>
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

#pragma once
// Where a line reader gets its bytes, a block at a time: a file being read,
// or bytes already in memory (a list a viewer holds). A block stays valid
// until the next call.

#include <cstddef>
#include <string_view>
#include <vector>

namespace quill {

class BlockSource {
 public:
  virtual ~BlockSource() = default;
  // The next block, never empty; false at the end or after a failure.
  virtual bool Next(std::string_view& block) = 0;
  // 0, or the errno of the failed read.
  virtual int Error() const = 0;
};

// Reads a file descriptor (which stays the caller's) from its current
// offset, sitting out interrupted reads.
class DescriptorBlocks final : public BlockSource {
 public:
  static constexpr std::size_t DefaultBlockSize = 64 * 1024;
  explicit DescriptorBlocks(int fd, std::size_t blockSize = DefaultBlockSize);
  bool Next(std::string_view& block) override;
  int Error() const override { return error_; }

 private:
  int fd_;
  std::vector<char> buffer_;
  int error_ = 0;
};

// Hands out bytes the caller keeps, without a copy: in blocks of at most
// blockSize bytes (a small size tries what a file read in short reads
// would give), the whole at once by default.
class MemoryBlocks final : public BlockSource {
 public:
  explicit MemoryBlocks(std::string_view bytes, std::size_t blockSize = 0);
  bool Next(std::string_view& block) override;
  int Error() const override { return 0; }

 private:
  std::string_view rest_;
  std::size_t blockSize_;
};

}  // namespace quill

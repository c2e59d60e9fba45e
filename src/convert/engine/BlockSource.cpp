/*
 * Serves blocks from a file through one reused buffer, or as views into memory that advance
 * through rest_.
 */
#include "convert/engine/BlockSource.h"

#include "platform/RegularFile.h"

namespace quill {

DescriptorBlocks::DescriptorBlocks(const NamedFile& file, std::size_t blockSize) : file_(file), buffer_(blockSize) {}

Result<std::string_view> DescriptorBlocks::Next() {
  const Result<std::size_t> got = ReadBlock(file_.Descriptor, file_.Path, buffer_);
  if (!got) return got.Failure();
  return std::string_view(buffer_.data(), got.Value());
}

MemoryBlocks::MemoryBlocks(std::string_view bytes, std::size_t blockSize)
    : rest_(bytes), blockSize_(blockSize == 0 ? bytes.size() : blockSize) {}

Result<std::string_view> MemoryBlocks::Next() {
  // The last block may be shorter: 10 bytes in blocks of 4 come as 4, 4, 2, then empty.
  const std::string_view block = rest_.substr(0, blockSize_);
  rest_.remove_prefix(block.size());
  return block;
}

}  // namespace quill

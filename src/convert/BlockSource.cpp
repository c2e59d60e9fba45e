/*
 * Next hands out views, not copies: of one buffer that each read overwrites, or of the caller's
 * own bytes.
 */
#include "convert/BlockSource.h"

#include <unistd.h>

#include <cerrno>

namespace quill {

DescriptorBlocks::DescriptorBlocks(int fd, std::size_t blockSize) : fd_(fd), buffer_(blockSize) {}

bool DescriptorBlocks::Next(std::string_view& block) {
  // A failed read is final: error_ keeps its errno and the descriptor is not read again.
  if (error_ != 0) return false;
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) error_ = errno;
    if (got <= 0) return false;
    block = std::string_view(buffer_.data(), static_cast<std::size_t>(got));
    return true;
  }
}

// Size 0 becomes the whole length, since empty blocks would never use up rest_.
MemoryBlocks::MemoryBlocks(std::string_view bytes, std::size_t blockSize)
    : rest_(bytes), blockSize_(blockSize == 0 ? bytes.size() : blockSize) {}

bool MemoryBlocks::Next(std::string_view& block) {
  if (rest_.empty()) return false;
  block = rest_.substr(0, blockSize_);
  rest_.remove_prefix(block.size());
  return true;
}

}  // namespace quill

#include "platform/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace quill {

std::error_code FileDescriptor::Close() {
  if (descriptor_ < 0) return {};
  const int result = ::close(std::exchange(descriptor_, -1));
  if (result == 0 || errno == EINTR) return {};
  return {errno, std::generic_category()};
}

std::error_code FileDescriptor::Sync() const {
  if (::fsync(descriptor_) == 0) return {};
  return {errno, std::generic_category()};
}

void FileDescriptor::Reset() {
  if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
}

}  // namespace quill

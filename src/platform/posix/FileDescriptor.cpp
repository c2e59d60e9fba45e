#include "platform/FileDescriptor.h"

#include <unistd.h>

#include <cerrno>

namespace quill {

std::error_code CloseNativeFile(NativeFile file) {
  // EINTR is no failure: the descriptor is gone, and retrying could close
  // someone else's.
  if (::close(file) == 0 || errno == EINTR) return {};
  return {errno, std::generic_category()};
}

std::error_code FileDescriptor::Sync() const {
  if (::fsync(file_) == 0) return {};
  return {errno, std::generic_category()};
}

}  // namespace quill

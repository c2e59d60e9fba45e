#include "platform/FileSpace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace quill {

Status ReserveSpace(const FileDescriptor& file, const std::filesystem::path& path, std::int64_t length,
                    std::string_view action) {
#if defined(__linux__)
  // Blocks the file does not hold yet are reserved, none are written.
  // posix_fallocate is not the call for this: where the file system
  // cannot reserve, it writes zeros, and those would reach the disk.
  for (;;) {
    if (::fallocate(file.Get(), FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(length)) == 0) return {};
    if (errno == EINTR) continue;
    if (errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) return {};
    return Error{std::string(action), path, LastSystemError()};
  }
#else
  (void)file, (void)path, (void)length, (void)action;
  return {};
#endif
}

Status SetFileLength(const FileDescriptor& file, const std::filesystem::path& path, std::int64_t length,
                     std::string_view action) {
  for (;;) {
    if (::ftruncate(file.Get(), static_cast<off_t>(length)) == 0) return {};
    if (errno != EINTR) return Error{std::string(action), path, LastSystemError()};
  }
}

}  // namespace quill

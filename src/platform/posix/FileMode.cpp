/*
 * Reads an open file's permissions and owner, and the process's umask and effective user.
 */
#include "platform/FileMode.h"

#include <sys/stat.h>
#include <unistd.h>

namespace quill {

Result<FileMode> ModeOf(const FileDescriptor& file, const std::filesystem::path& path) {
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) return Error{ErrorAction::Read, path, LastSystemError()};
  return FileMode{static_cast<std::uint32_t>(status.st_mode & 07777), status.st_uid, status.st_gid};
}

std::uint32_t NewFilePermissions() {
  // The mask can only be read by setting one, so it is put back at once. With 022, 0666 gives
  // 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<std::uint32_t>(0666 & ~mask);
}

std::uint32_t CurrentUser() { return static_cast<std::uint32_t>(::geteuid()); }

}  // namespace quill

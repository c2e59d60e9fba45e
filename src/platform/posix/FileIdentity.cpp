/*
 * Tells which file an open descriptor refers to by its device and inode numbers, so hard links to
 * one file give the same pair.
 */
#include "platform/FileIdentity.h"

#include <sys/stat.h>

namespace quill {

Result<FileIdentity> IdentityOf(const FileDescriptor& file, const std::filesystem::path& path) {
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) return Error{ErrorAction::Read, path, LastSystemError()};
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace quill

/*
 * Takes a file's device, inode, size and modification time from its status, either through an open
 * descriptor or by path. VersionAt follows links, so it describes the file that opening the path
 * would reach.
 */
#include "platform/FileVersion.h"

#include <sys/stat.h>

namespace quill {

namespace {
constexpr const char* ReadAction = ErrorAction::Read;

FileVersion VersionFrom(const struct stat& status) {
  return FileVersion{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                     static_cast<std::int64_t>(status.st_size),
                     static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec};
}
}  // namespace

Result<FileVersion> VersionOf(const FileDescriptor& file, const std::filesystem::path& path) {
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) return Error{ReadAction, path, LastSystemError()};
  return VersionFrom(status);
}

Result<FileVersion> VersionAt(const std::filesystem::path& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return Error{ReadAction, path, LastSystemError()};
  return VersionFrom(status);
}

}  // namespace quill

#include "platform/FileVersion.h"

#include <fcntl.h>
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

Result<FileVersion> VersionAt(const FilePlace& place) {
  struct stat status {};
  if (::fstatat(place.Directory().Get(), place.Name().c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
    return Error{ReadAction, place.Path(), LastSystemError()};
  return VersionFrom(status);
}

}  // namespace quill

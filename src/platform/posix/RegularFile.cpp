#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FilePlace.h"
#include "platform/posix/PlacedOpen.h"

namespace quill {

bool IsRegularFile(const std::filesystem::path& path) {
  const Result<FileKind> kind = KindOf(path);
  return kind && kind.Value() == FileKind::Regular;
}

std::filesystem::path StoredSpelling(const std::filesystem::path& path) { return path; }

Result<FileDescriptor> OpenRegularFile(const FilePlace& place) {
  // Looked at first, so that a FIFO is never opened (even a non-blocking
  // open would wake a writer waiting on it) ...
  struct stat named {};
  if (::fstatat(place.Directory().Get(), place.Name().c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0)
    return Error{ErrorAction::Read, place.Path(), LastSystemError()};
  if (!S_ISREG(named.st_mode))
    return Error{ErrorAction::Read, place.Path(),
                 S_ISLNK(named.st_mode) ? std::make_error_code(std::errc::too_many_symbolic_link_levels)
                                        : MakeErrorCode(FileProblem::NotARegularFile)};
  // ... and checked again once open, in case the name was swapped meanwhile.
  struct stat opened {};
  Result<FileDescriptor> file =
      OpenInPlace(place, O_RDONLY | O_NONBLOCK | O_NOCTTY, 0, ErrorAction::Read, place.Path(), opened);
  if (!file) return file.Failure();
  if (!S_ISREG(opened.st_mode))
    return Error{ErrorAction::Read, place.Path(), MakeErrorCode(FileProblem::NotARegularFile)};
  return file;
}

Result<FileDescriptor> OpenRegularFile(const std::filesystem::path& path) {
  const Result<FilePlace> place = FilePlace::Find(path, ErrorAction::Read);
  if (!place) return place.Failure();
  return OpenRegularFile(place.Value());
}

Result<std::int64_t> FileSize(const FileDescriptor& file, const std::filesystem::path& path) {
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) return Error{ErrorAction::Read, path, LastSystemError()};
  return static_cast<std::int64_t>(status.st_size);
}

Result<std::size_t> ReadBlock(const FileDescriptor& file, const std::filesystem::path& path, std::span<char> buffer) {
  for (;;) {
    const ssize_t got = ::read(file.Get(), buffer.data(), buffer.size());
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return Error{ErrorAction::Read, path, LastSystemError()};
  }
}

}  // namespace quill

/*
 * Opens regular files for reading and refuses every other kind, and reads their size and contents.
 * Paths are followed through links without regard to who owns them, unlike in a FilePlace walk.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quill {

FileKind KindOfFile(const std::filesystem::path& path) {
  struct stat status {};
  // Any failure counts as Missing, a directory that may not be searched included.
  if (::stat(path.c_str(), &status) != 0) return FileKind::Missing;
  if (S_ISREG(status.st_mode)) return FileKind::Regular;
  return S_ISDIR(status.st_mode) ? FileKind::Directory : FileKind::Other;
}

std::filesystem::path StoredSpelling(const std::filesystem::path& path) { return path; }

Result<FileDescriptor> OpenRegularFile(const std::filesystem::path& path) {
  // Looked at first, so that a FIFO is never opened (even a non-blocking
  // open would wake a writer waiting on it) ...
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) return Error{ErrorAction::Read, path, LastSystemError()};
  if (!S_ISREG(named.st_mode)) return Error{ErrorAction::Read, path, MakeErrorCode(FileProblem::NotARegularFile)};
  // ... and checked again once open, in case the name was swapped meanwhile.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!file.IsOpen()) return Error{ErrorAction::Read, path, LastSystemError()};
  struct stat opened {};
  if (::fstat(file.Get(), &opened) != 0) return Error{ErrorAction::Read, path, LastSystemError()};
  // Only this check speaks for the file in hand; O_NONBLOCK keeps the open from waiting if a FIFO
  // has taken the name.
  if (!S_ISREG(opened.st_mode)) return Error{ErrorAction::Read, path, MakeErrorCode(FileProblem::NotARegularFile)};
  return file;
}

Result<std::int64_t> FileSize(const FileDescriptor& file, const std::filesystem::path& path) {
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) return Error{ErrorAction::Read, path, LastSystemError()};
  return static_cast<std::int64_t>(status.st_size);
}

// Reads on from the file's position. The result may be less than the buffer holds; 0 means the end
// of the file, or an empty buffer.
Result<std::size_t> ReadBlock(const FileDescriptor& file, const std::filesystem::path& path, std::span<char> buffer) {
  for (;;) {
    const ssize_t got = ::read(file.Get(), buffer.data(), buffer.size());
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return Error{ErrorAction::Read, path, LastSystemError()};
  }
}

}  // namespace quill

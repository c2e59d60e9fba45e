/*
 * Copies file contents with the cheapest means the system offers. CopyFileOver tries a clone of
 * the whole file, then copy_file_range where it is built in, and last a loop through a buffer.
 * AppendRest is separate and always uses the buffer.
 */
#include "platform/KernelCopy.h"

#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif

#include <cerrno>
#include <optional>
#include <string>
#include <vector>

namespace quill {

namespace {

constexpr std::size_t BlockSize = 256 * 1024;

// The rest from offset on, through a buffer.
Result<std::int64_t> CopyByHand(const FileDescriptor& from, const std::filesystem::path& fromPath,
                                const FileDescriptor& to, const std::filesystem::path& toPath,
                                std::string_view writeAction, off_t offset) {
  // Reads and writes at explicit offsets, so neither file's position matters or moves. The result
  // is the offset where from ended, not the number of bytes copied from offset on.
  std::vector<char> block(BlockSize);
  for (;;) {
    const ssize_t got = ::pread(from.Get(), block.data(), block.size(), offset);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Error{ErrorAction::Read, fromPath, LastSystemError()};
    if (got == 0) return static_cast<std::int64_t>(offset);
    // pwrite may take less than it is given: if 100 KiB of a 256 KiB block are written, the next
    // round writes the other 156 KiB, 100 KiB further on.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::pwrite(to.Get(), block.data() + done, static_cast<std::size_t>(got - done), offset + done);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return Error{std::string(writeAction), toPath, LastSystemError()};
      done += put;
    }
    offset += got;
  }
}

// Where the file system can (btrfs, XFS), to becomes a clone of the whole
// of from: no byte is read or written, the two share the blocks until one
// changes. Nothing when it cannot.
std::optional<std::int64_t> Clone(const FileDescriptor& from, const FileDescriptor& to) {
#if defined(FICLONE)
  struct stat source {};
  if (::fstat(from.Get(), &source) != 0) return std::nullopt;
  // A clone whose last block is partial may not end inside a longer file.
  const auto clone = [&] { return ::ioctl(to.Get(), FICLONE, from.Get()) == 0; };
  // EINVAL may come from that rule, so to is emptied and the clone tried once more. If this fails
  // too, to may be left empty, which does no harm as the other ways write it from the start.
  if (clone() || (errno == EINVAL && ::ftruncate(to.Get(), 0) == 0 && clone())) {
    return static_cast<std::int64_t>(source.st_size);
  }
#else
  static_cast<void>(from);
  static_cast<void>(to);
#endif
  return std::nullopt;
}

}  // namespace

Result<std::int64_t> AppendRest(const FileDescriptor& from, const std::filesystem::path& fromPath, std::int64_t offset,
                                const FileDescriptor& to, const std::filesystem::path& toPath,
                                std::string_view writeAction) {
  // from is read at explicit offsets, but to is written at its own position, which the caller must
  // have set. With offset 100 and 350 bytes in from, 250 are appended and returned.
  std::vector<char> block(BlockSize);
  std::int64_t appended = 0;
  for (;;) {
    const ssize_t got = ::pread(from.Get(), block.data(), block.size(), static_cast<off_t>(offset + appended));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Error{ErrorAction::Read, fromPath, LastSystemError()};
    if (got == 0) return appended;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(to.Get(), block.data() + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return Error{std::string(writeAction), toPath, LastSystemError()};
      done += put;
    }
    appended += got;
  }
}

Result<std::int64_t> CopyFileOver(const FileDescriptor& from, const std::filesystem::path& fromPath,
                                  const FileDescriptor& to, const std::filesystem::path& toPath,
                                  std::string_view writeAction) {
  // Whichever way is taken, to can still hold older bytes past the returned length if it was
  // longer before.
  if (const std::optional<std::int64_t> cloned = Clone(from, to)) return *cloned;
#ifdef QUILL_HAVE_COPY_FILE_RANGE
  constexpr std::size_t KernelBlockSize = 16 * 1024 * 1024;
  off_t inOffset = 0;
  off_t outOffset = 0;
  for (;;) {
    const ssize_t copied = ::copy_file_range(from.Get(), &inOffset, to.Get(), &outOffset, KernelBlockSize, 0);
    if (copied == 0) return static_cast<std::int64_t>(inOffset);
    if (copied > 0) continue;
    if (errno == EINTR) continue;
    const bool unsupported = errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
    // Falling back is possible only before the first byte, since CopyByHand starts at 0. The same
    // error later on is reported.
    if (inOffset == 0 && unsupported) break;
    if (errno == EIO) return Error{ErrorAction::Read, fromPath, LastSystemError()};
    return Error{std::string(writeAction), toPath, LastSystemError()};
  }
#endif
  return CopyByHand(from, fromPath, to, toPath, writeAction, 0);
}

}  // namespace quill

#include "platform/KernelCopy.h"

#include <unistd.h>

#include <cerrno>
#include <string>

namespace quill {

Result<KernelCopyEnd> CopyInKernel(const FileDescriptor& from, const std::filesystem::path& fromPath,
                                   const FileDescriptor& to, const std::filesystem::path& toPath,
                                   std::string_view writeAction, const std::function<void()>& beforeBlock) {
#ifndef QUILL_HAVE_COPY_FILE_RANGE
  // Not on this system: the caller copies by hand.
  (void)from, (void)fromPath, (void)to, (void)toPath, (void)writeAction, (void)beforeBlock;
  return KernelCopyEnd::Unsupported;
#else
  constexpr std::size_t KernelBlockSize = 4 * 1024 * 1024;
  for (bool first = true;; first = false) {
    beforeBlock();
    const ssize_t copied = ::copy_file_range(from.Get(), nullptr, to.Get(), nullptr, KernelBlockSize, 0);
    if (copied == 0) return KernelCopyEnd::Copied;
    if (copied > 0) continue;
    if (errno == EINTR) continue;
    const bool unsupported = errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
    if (first && unsupported) return KernelCopyEnd::Unsupported;
    if (errno == EIO) return Error{ErrorAction::Read, fromPath, LastSystemError()};
    return Error{std::string(writeAction), toPath, LastSystemError()};
  }
#endif
}

}  // namespace quill

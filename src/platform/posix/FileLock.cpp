/*
 * Takes an exclusive flock on an open file, waiting or not as asked. False means the lock is held
 * elsewhere, which only a call with LOCK_NB reports.
 */
#include "platform/FileLock.h"

#include <sys/file.h>

#include <cerrno>

namespace quill {

Result<bool> LockExclusive(const FileDescriptor& file, const std::filesystem::path& path, LockWait wait) {
  const int operation = LOCK_EX | (wait == LockWait::DoNotBlock ? LOCK_NB : 0);
  for (;;) {
    if (::flock(file.Get(), operation) == 0) return true;
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return false;
    return Error{ErrorAction::Lock, path, LastSystemError()};
  }
}

}  // namespace quill

#include "platform/FileLock.h"

#include <windows.h>

namespace quill {

namespace {
// Windows locks are mandatory: a locked byte cannot be read or written
// through any other handle, this process's included. So the lock covers
// one byte far past the end of any file this program writes, which keeps
// the lock's meaning (one holder) without getting in the way of the data.
constexpr DWORD LockOffsetHigh = 0x7FFFFFFF;
constexpr DWORD LockOffsetLow = 0xFFFFFFFE;
}  // namespace

Result<bool> LockExclusive(const FileDescriptor& file, const std::filesystem::path& path, LockWait wait) {
  OVERLAPPED where{};
  where.Offset = LockOffsetLow;
  where.OffsetHigh = LockOffsetHigh;
  const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait == LockWait::DoNotBlock ? LOCKFILE_FAIL_IMMEDIATELY : 0);
  if (::LockFileEx(file.Get(), flags, 0, 1, 0, &where)) return true;
  if (::GetLastError() == ERROR_LOCK_VIOLATION || ::GetLastError() == ERROR_IO_PENDING) return false;
  return Error{ErrorAction::Lock, path, LastSystemError()};
}

}  // namespace quill

/*
 * Copies bytes between two open files through a 256 KiB buffer, as a loop of reads and writes that
 * ends when a read brings nothing. One function adds the tail of a file to the end of another, the
 * other writes a whole file over another from offset 0. Both return the number of bytes copied,
 * and an error names the path of the side that failed.
 */
#include "platform/KernelCopy.h"

#include <windows.h>

#include <string>
#include <vector>

namespace quill {

namespace {

constexpr DWORD BlockSize = 256 * 1024;

// Splits the offset into the two 32-bit halves the calls take: 0x100000002 becomes Offset 2 and
// OffsetHigh 1.
OVERLAPPED At(std::int64_t offset) {
  OVERLAPPED where{};
  where.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
  where.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return where;
}

}  // namespace

Result<std::int64_t> AppendRest(const FileDescriptor& from, const std::filesystem::path& fromPath, std::int64_t offset,
                                const FileDescriptor& to, const std::filesystem::path& toPath,
                                std::string_view writeAction) {
  std::vector<char> block(BlockSize);
  std::int64_t appended = 0;
  for (;;) {
    OVERLAPPED readAt = At(offset + appended);
    DWORD got = 0;
    // A read that starts at the end of the file may fail with ERROR_HANDLE_EOF; got is then still
    // 0, and the next test ends the loop normally.
    if (!::ReadFile(from.Get(), block.data(), BlockSize, &got, &readAt) && ::GetLastError() != ERROR_HANDLE_EOF)
      return Error{ErrorAction::Read, fromPath, LastSystemError()};
    if (got == 0) return appended;
    // An offset of all ones writes at the end, as an append.
    OVERLAPPED atEnd{};
    atEnd.Offset = 0xFFFFFFFF;
    atEnd.OffsetHigh = 0xFFFFFFFF;
    DWORD put = 0;
    if (!::WriteFile(to.Get(), block.data(), got, &put, &atEnd) || put != got)
      return Error{std::string(writeAction), toPath, LastSystemError()};
    appended += got;
  }
}

// Windows copies whole files in the kernel (CopyFileW), not one open file
// over another: the bytes go through a buffer, at explicit offsets so that
// neither handle's position moves.
Result<std::int64_t> CopyFileOver(const FileDescriptor& from, const std::filesystem::path& fromPath,
                                  const FileDescriptor& to, const std::filesystem::path& toPath,
                                  std::string_view writeAction) {
  std::vector<char> block(BlockSize);
  // Also the running count: a file of 300 KiB is read as 262144 bytes at 0 and 45056 at 262144,
  // and the read at 307200 ends the copy with that as the result.
  std::int64_t offset = 0;
  for (;;) {
    OVERLAPPED readAt = At(offset);
    DWORD got = 0;
    if (!::ReadFile(from.Get(), block.data(), BlockSize, &got, &readAt)) {
      if (::GetLastError() == ERROR_HANDLE_EOF) return offset;
      return Error{ErrorAction::Read, fromPath, LastSystemError()};
    }
    if (got == 0) return offset;
    // A write may take less than it was given, so the block is finished piece by piece before the
    // next read reuses the buffer.
    for (DWORD done = 0; done < got;) {
      OVERLAPPED writeAt = At(offset + done);
      DWORD put = 0;
      if (!::WriteFile(to.Get(), block.data() + done, got - done, &put, &writeAt))
        return Error{std::string(writeAction), toPath, LastSystemError()};
      done += put;
    }
    offset += got;
  }
}

}  // namespace quill

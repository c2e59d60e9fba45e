#pragma once
// An open file that is closed when it goes out of scope: a descriptor on
// POSIX systems, a HANDLE on Windows. Close() is for the places where the
// result of the close matters (an output file: a late write error shows
// there).

#include <system_error>
#include <utility>

namespace quill {

#if defined(_WIN32)
using NativeFile = void*;  // HANDLE, without <windows.h> for everyone
// INVALID_HANDLE_VALUE, what CreateFileW gives on failure.
inline NativeFile const InvalidFile = reinterpret_cast<NativeFile>(static_cast<long long>(-1));
#else
using NativeFile = int;
inline constexpr NativeFile InvalidFile = -1;
#endif

// Closes the file; the failure of the close, if any. The file is gone
// either way.
std::error_code CloseNativeFile(NativeFile file);

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(NativeFile file) : file_(file) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept : file_(std::exchange(other.file_, InvalidFile)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Reset();
      file_ = std::exchange(other.file_, InvalidFile);
    }
    return *this;
  }
  ~FileDescriptor() { Reset(); }

  NativeFile Get() const { return file_; }
  bool IsOpen() const { return file_ != InvalidFile; }

  std::error_code Close() {
    if (!IsOpen()) return {};
    return CloseNativeFile(std::exchange(file_, InvalidFile));
  }

  // Flushes what was written to the disk itself.
  std::error_code Sync() const;

 private:
  void Reset() {
    if (IsOpen()) static_cast<void>(CloseNativeFile(std::exchange(file_, InvalidFile)));
  }

  NativeFile file_ = InvalidFile;
};

}  // namespace quill

#pragma once
// An open file descriptor that is closed when it goes out of scope. Close()
// is for the places where the result of the close matters (an output file:
// a late write error shows there).

#include <system_error>
#include <utility>

namespace quill {

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  FileDescriptor(FileDescriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      Reset();
      descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
  }
  ~FileDescriptor() { Reset(); }

  int Get() const { return descriptor_; }
  bool IsOpen() const { return descriptor_ >= 0; }

  // The failure of the close, if any. The descriptor is gone either way
  // (so EINTR is no failure: retrying could close someone else's).
  std::error_code Close();

  // Flushes what was written to the disk itself.
  std::error_code Sync() const;

 private:
  void Reset();

  int descriptor_ = -1;
};

}  // namespace quill

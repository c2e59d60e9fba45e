#pragma once
// Writes DOS text lines to a file: every line followed by CR LF, through a
// buffer. Every write is checked; the first failure sticks, so the caller
// can test after each line or once at Finish.

#include <string_view>
#include <vector>

#include "platform/FileDescriptor.h"

namespace quill {

class LineWriter {
 public:
  explicit LineWriter(FileDescriptor file);

  // False once any write has failed (Error() tells why).
  bool WriteLine(std::string_view line);
  // Bytes that already hold their line ends. Inline for the usual case, a
  // few bytes into a buffer with room: a pass writes several per line.
  bool WriteBytes(std::string_view bytes) {
    if (error_ != 0 || buffer_.size() + bytes.size() > BufferCapacity) return WriteThrough(bytes);
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    return true;
  }
  enum class Durability { Buffered, Synced };
  // Writes out what is buffered, syncs the file to disk when asked, and
  // closes it. 0, or the errno of the first failure.
  int Finish(Durability durability);
  int Error() const { return error_; }
  // For copies made by the kernel: nothing may be buffered then.
  int Descriptor() const { return file_.Get(); }

 private:
  static constexpr std::size_t BufferCapacity = 256 * 1024;
  bool WriteThrough(std::string_view bytes);  // flushes first
  bool Flush();
  bool WriteAll(const char* data, std::size_t size);

  FileDescriptor file_;
  std::vector<char> buffer_;
  int error_ = 0;
};

}  // namespace quill

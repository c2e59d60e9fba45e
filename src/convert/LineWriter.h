#pragma once
// Writes DOS text lines to a file: every line followed by CR LF, through a
// buffer. Every write is checked; the first failure sticks, so the caller
// can test after each line or once at Finish.

#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/FileDescriptor.h"

namespace quill {

class LineWriter {
 public:
  explicit LineWriter(FileDescriptor file);

  // False once any write has failed (Error() tells why).
  bool WriteLine(std::string_view line);
  // A line made of pieces, written one after the other, then CR LF.
  bool WriteLine(std::initializer_list<std::string_view> pieces);
  // Bytes that already hold their line ends.
  bool WriteBytes(std::string_view bytes);
  enum class Durability { Buffered, Synced };
  // Writes out what is buffered, syncs the file to disk when asked, and
  // closes it. 0, or the errno of the first failure.
  int Finish(Durability durability);
  int Error() const { return error_; }
  // For copies made by the kernel: nothing may be buffered then.
  int Descriptor() const { return file_.Get(); }

 private:
  bool Flush();
  bool WriteAll(const char* data, std::size_t size);

  FileDescriptor file_;
  std::vector<char> buffer_;
  int error_ = 0;
};

}  // namespace quill

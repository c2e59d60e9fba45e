#pragma once
// Writes DOS text lines to a file: every line followed by CR LF, through a
// buffer. The first failure sticks and later writes are dropped, so the
// caller can look after each line or once at Finish.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/FileDescriptor.h"
#include "platform/Result.h"

namespace quill {

class LineWriter {
 public:
  // A failure is reported as action and path ("Cannot write" the file).
  LineWriter(FileDescriptor file, std::string action, std::filesystem::path path);

  void WriteLine(std::string_view line);
  // Bytes that already hold their line ends. Inline for the usual case, a
  // few bytes into a buffer with room: a pass writes several per line.
  void WriteBytes(std::string_view bytes) {
    if (failure_ || buffer_.size() + bytes.size() > BufferCapacity) return WriteThrough(bytes);
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
  }
  // The first failure so far.
  Status Written() const;
  enum class Durability { Buffered, Synced };
  // Writes out what is buffered, syncs the file to disk when asked, and
  // closes it.
  Status Finish(Durability durability);
  // For copies made by the kernel: nothing may be buffered then.
  const FileDescriptor& File() const { return file_; }
  const std::filesystem::path& Path() const { return path_; }
  const std::string& Action() const { return action_; }

 private:
  static constexpr std::size_t BufferCapacity = 256 * 1024;
  void WriteThrough(std::string_view bytes);  // flushes first
  void Flush();
  void WriteOut(std::string_view bytes);

  FileDescriptor file_;
  const std::string action_;
  const std::filesystem::path path_;
  std::vector<char> buffer_;
  std::error_code failure_;
};

}  // namespace quill

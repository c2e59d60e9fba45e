#pragma once
// Reads a DOS text file line by line from a file descriptor: lines end at
// CR (an LF right after it is skipped), an LF elsewhere is part of the line,
// and the file ends at its last byte or at the first Ctrl-Z. In a LineFeed
// file an LF ends the line instead. Lines of any length are returned whole.
// The descriptor stays the caller's.

#include <string>
#include <string_view>
#include <vector>

namespace quill {

enum class LineEnding {
  CarriageReturn,  // DOS lists: CR or CR LF
  LineFeed,        // lists saved on Unix: no CR before the end, LF ends lines
};

// LineFeed when the file, before any Ctrl-Z, holds no CR but at least one
// LF; CarriageReturn otherwise. Reads from the current offset and seeks back
// to it. Sets error (errno) and returns CarriageReturn when reading fails.
LineEnding DetectLineEnding(int fd, int& error);

class LineReader {
 public:
  LineReader(int fd, LineEnding ending);

  // Reads the next line into line (without its end). The caller reads
  // first and asks AtEnd after, so an empty file yields one empty line.
  // False when reading failed (Error() then tells why).
  bool ReadLine(std::string& line);
  // The same without a copy where it can: line views the reader's buffer
  // (or its own copy of a line that spans two reads) until the next call.
  bool ReadLine(std::string_view& line);
  // No byte is left, or the next byte is Ctrl-Z. Also true once a read has
  // failed, so a loop ends: ask Error() after it.
  bool AtEnd();
  int Error() const { return error_; }

 private:
  bool Fill();  // false at the end of the file or on an error
  bool PeekByte(char& byte);

  int fd_;
  LineEnding ending_;
  std::vector<char> buffer_;
  std::string spanning_;  // a line that did not fit in one read
  std::size_t position_ = 0;
  std::size_t size_ = 0;
  bool endOfFile_ = false;
  int error_ = 0;
};

}  // namespace quill

#include "convert/LineReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quill {
namespace {

constexpr char CarriageReturn = '\x0D';
constexpr char LineFeed = '\x0A';
constexpr char EndOfText = '\x1A';  // Ctrl-Z: nothing from here on belongs to the file
constexpr std::size_t BufferSize = 64 * 1024;

// read() that sits out interrupted calls; -1 only for a real failure.
ssize_t ReadSome(int fd, char* into, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, into, size);
    if (got >= 0 || errno != EINTR) return got;
  }
}

// The first line end or Ctrl-Z in [begin, end), or end. memchr finds the
// line end fast; a Ctrl-Z is rare, so it is looked for only before it.
const char* FindLineStop(const char* begin, const char* end, char lineEnd) {
  const auto size = static_cast<std::size_t>(end - begin);
  const auto* found = static_cast<const char*>(std::memchr(begin, lineEnd, size));
  const char* const stop = found != nullptr ? found : end;
  const auto* endOfText = static_cast<const char*>(std::memchr(begin, EndOfText, static_cast<std::size_t>(stop - begin)));
  return endOfText != nullptr ? endOfText : stop;
}

}  // namespace

LineEnding DetectLineEnding(int fd, int& error) {
  const off_t start = ::lseek(fd, 0, SEEK_CUR);
  if (start < 0) {
    error = errno;
    return LineEnding::CarriageReturn;
  }
  std::vector<char> buffer(BufferSize);
  bool sawLineFeed = false;
  bool sawCarriageReturn = false;
  int failure = 0;
  // Most lists have a CR on their first line, so this usually stops at once.
  for (;;) {
    const ssize_t got = ReadSome(fd, buffer.data(), buffer.size());
    if (got < 0) {
      failure = errno;
      break;
    }
    if (got == 0) break;
    const auto end = buffer.begin() + got;
    const auto stop = std::find_if(buffer.begin(), end, [](char byte) { return byte == CarriageReturn || byte == EndOfText; });
    sawLineFeed = sawLineFeed || std::find(buffer.begin(), stop, LineFeed) != stop;
    if (stop != end) {
      sawCarriageReturn = *stop == CarriageReturn;
      break;
    }
  }
  if (::lseek(fd, start, SEEK_SET) < 0 && failure == 0) failure = errno;
  if (failure != 0) {
    error = failure;
    return LineEnding::CarriageReturn;
  }
  return sawLineFeed && !sawCarriageReturn ? LineEnding::LineFeed : LineEnding::CarriageReturn;
}

LineReader::LineReader(int fd, LineEnding ending) : fd_(fd), ending_(ending), buffer_(BufferSize) {}

bool LineReader::Fill() {
  if (endOfFile_ || error_ != 0) return false;
  position_ = 0;
  size_ = 0;
  const ssize_t got = ReadSome(fd_, buffer_.data(), buffer_.size());
  if (got < 0) {
    error_ = errno;
    return false;
  }
  if (got == 0) {
    endOfFile_ = true;
    return false;
  }
  size_ = static_cast<std::size_t>(got);
  return true;
}

bool LineReader::PeekByte(char& byte) {
  if (position_ == size_ && !Fill()) return false;
  byte = buffer_[position_];
  return true;
}

bool LineReader::ReadLine(std::string& line) {
  std::string_view view;
  const bool read = ReadLine(view);
  line.assign(view);
  return read;
}

bool LineReader::ReadLine(std::string_view& line) {
  spanning_.clear();
  bool spans = false;
  const char lineEnd = ending_ == LineEnding::CarriageReturn ? CarriageReturn : LineFeed;
  for (;;) {
    if (position_ == size_ && !Fill()) {
      line = spanning_;
      return error_ == 0;
    }
    const char* const begin = buffer_.data() + position_;
    const char* const end = buffer_.data() + size_;
    const char* const stop = FindLineStop(begin, end, lineEnd);
    position_ = static_cast<std::size_t>(stop - buffer_.data());
    if (stop == end) {
      spanning_.append(begin, end);
      spans = true;
      continue;
    }
    if (spans) {
      spanning_.append(begin, stop);
      line = spanning_;
    } else {
      line = std::string_view(begin, static_cast<std::size_t>(stop - begin));
    }
    // A Ctrl-Z stays in place: AtEnd sees it and no later read passes it.
    if (*stop == EndOfText) return true;
    ++position_;
    break;
  }
  if (ending_ == LineEnding::CarriageReturn) {
    // Looking for the LF may refill the buffer under the line: keep a copy.
    if (position_ == size_ && !spans) {
      spanning_.assign(line);
      line = spanning_;
    }
    char next = 0;
    if (PeekByte(next) && next == LineFeed) ++position_;
    if (error_ != 0) return false;
  }
  return true;
}

bool LineReader::AtEnd() {
  char next = 0;
  return !PeekByte(next) || next == EndOfText;
}

}  // namespace quill

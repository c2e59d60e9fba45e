#pragma once
// Where a pass writes what its rule produces: bytes of the line in hand,
// then the line's end. Every line written ends with CR LF.
//
// A pass writes several short pieces per line, so the writes themselves
// are inline appends to a buffer; only a write that finds the buffer full
// goes to the sink's own Overflow (a file writes the buffer out there).

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "platform/Result.h"
#include "screen/ControlBytes.h"

namespace quill {

// The line end's bytes as the engine's text (chars) holds them.
inline constexpr char CarriageReturnChar = static_cast<char>(ControlByte::CarriageReturn);
inline constexpr char LineFeedChar = static_cast<char>(ControlByte::LineFeed);
inline constexpr char DosLineEndBytes[] = {CarriageReturnChar, LineFeedChar};
inline constexpr std::string_view DosLineEnd{DosLineEndBytes, std::size(DosLineEndBytes)};

class LineSink {
 public:
  virtual ~LineSink() = default;
  LineSink(const LineSink&) = delete;
  LineSink& operator=(const LineSink&) = delete;

  void Write(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(end_ - next_)) return Overflow(bytes);
    next_ = std::copy(bytes.begin(), bytes.end(), next_);
  }
  void EndLine() { Write(DosLineEnd); }
  // A whole line in up to three parts, then its end: a rule writes a few
  // short parts a line, so the room for all of them is looked at once.
  void WriteLine(std::string_view head, std::string_view mark, std::string_view tail) {
    if (head.size() + mark.size() + tail.size() + DosLineEnd.size() > static_cast<std::size_t>(end_ - next_)) {
      return WriteLineInParts(head, mark, tail);
    }
    next_ = Append(next_, head);
    next_ = Append(next_, mark);
    next_ = Append(next_, tail);
    *next_++ = CarriageReturnChar;
    *next_++ = LineFeedChar;
  }
  // Cheap enough for every line: whether a write has failed so far.
  bool Failed() const { return failed_; }
  // The first failure of a write so far: later writes are dropped, and the
  // pass stops at the end of the line.
  virtual Status Written() const { return {}; }

 protected:
  LineSink() = default;
  // A sink that moves keeps writing where it did: its buffer must be one
  // that stays put when its owner moves (on the heap).
  LineSink(LineSink&&) = default;
  // For a write bigger than the room left in the buffer: the sink takes
  // the bytes some other way, and may give the buffer anew.
  virtual void Overflow(std::string_view bytes) = 0;
  // Writes go into buffer, from its start, as long as they fit.
  void UseBuffer(std::span<char> buffer) {
    begin_ = next_ = buffer.data();
    end_ = begin_ + buffer.size();
  }
  std::string_view Buffered() const { return {begin_, static_cast<std::size_t>(next_ - begin_)}; }
  // From now on every write comes to Overflow, which drops it.
  void MarkFailed() {
    failed_ = true;
    end_ = next_;
  }

 private:
  // Where the buffer has no room for the whole line: part by part.
  void WriteLineInParts(std::string_view head, std::string_view mark, std::string_view tail);
  // A mark's byte or two are stored as they are: a copy of so few costs
  // more to call than to do.
  static char* Append(char* to, std::string_view bytes) {
    const std::size_t size = bytes.size();
    if (size > 2) {
      std::memcpy(to, bytes.data(), size);
    } else if (size > 0) {
      to[0] = bytes[0];
      to[size - 1] = bytes[size - 1];
    }
    return to + size;
  }

  char* begin_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
  bool failed_ = false;
};

// Collects the lines in memory, each followed by CR LF.
class StringSink final : public LineSink {
 public:
  // Without a buffer: every write goes to the string at once.
  explicit StringSink(std::string& into) : into_(into) {}

 private:
  void Overflow(std::string_view bytes) override { into_.append(bytes); }

  std::string& into_;
};

}  // namespace quill

#pragma once
// Turns the bytes a terminal sends for key presses into PC key codes. Pure:
// bytes and the time they arrived go in, keys come out; no I/O, so its
// tables and its Esc timing are tested directly.

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "console/KeyCodes.h"

namespace quill {

class KeyDecoder {
 public:
  using Time = std::chrono::nanoseconds;  // since any fixed epoch
  static constexpr std::chrono::milliseconds DefaultEscapeWait{25};

  // Starts with the built-in table of xterm, VT220, rxvt, Linux console and
  // tmux/screen sequences.
  explicit KeyDecoder(std::chrono::milliseconds escapeWait = DefaultEscapeWait);

  // Adds or replaces one sequence (from the terminfo entry of the terminal).
  void AddSequence(std::string_view bytes, Key key);

  void Feed(std::string_view bytes, Time now);
  // The next key that is complete at this time; a lone Esc comes out once
  // the wait has passed with no further byte.
  std::optional<Key> Next(Time now);
  // When Next must be asked again although no byte came: the end of the
  // Esc wait. Nothing while no partial sequence is held.
  std::optional<Time> Deadline() const;
  // Bytes held that do not yet make a key.
  std::size_t Pending() const { return pending_.size(); }

 private:
  std::chrono::milliseconds escapeWait_;
  std::map<std::string, Key, std::less<>> sequences_;
  std::string pending_;
  Time lastByteTime_{0};
  std::deque<Key> ready_;
};

// The escape wait from ESCDELAY (milliseconds), capped at 50 ms.
std::chrono::milliseconds EscapeWaitFromEnvironment(const char* escDelay);

}  // namespace quill

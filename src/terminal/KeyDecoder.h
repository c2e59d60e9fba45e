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

#include "screen/KeyCodes.h"

namespace quill {

class KeyDecoder {
 public:
  using Time = std::chrono::nanoseconds;  // since any fixed epoch
  static constexpr std::chrono::milliseconds DefaultEscapeWait{25};

  // Starts with the built-in table of xterm, VT220, rxvt, Linux console and
  // tmux/screen sequences.
  explicit KeyDecoder(std::chrono::milliseconds escapeWait = DefaultEscapeWait);

  // Adds or replaces one sequence (from the terminfo entry of the terminal).
  // Sequences are matched as whole tokens: one control byte, ESC and one
  // byte, a CSI or SS3 sequence, or ESC [ [ and one byte. Ignored: what
  // could not be told from typing (a printable byte or one from 80h up, a
  // lone ESC, several bytes not led by ESC), anything longer than
  // MaxSequenceLength, and a key that is no DOS key.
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
  // Forgets the keys that are complete (emptying the keyboard buffer). A
  // sequence still arriving is kept, so that its tail is not typed in.
  void DiscardKeys() { ready_.clear(); }

  // No key sequence is longer; a control sequence that runs on past it is
  // dropped up to its final byte without being held.
  static constexpr std::size_t MaxSequenceLength = 32;

 private:
  // The first token of the held bytes: how many bytes it takes and the key
  // it gives, if any. Nothing while more bytes could change its meaning.
  struct Token {
    std::size_t Length;
    std::optional<Key> Value;
  };
  std::optional<Token> SplitToken(std::string_view bytes, bool waitOver) const;
  std::optional<Token> SplitEscape(std::string_view bytes, bool waitOver) const;
  std::optional<Token> SplitControlSequence(std::string_view bytes, bool waitOver) const;
  std::optional<Key> DecodeControlSequence(std::string_view sequence) const;
  std::optional<Key> LookUp(std::string_view sequence) const;
  void TakeByte(char byte);
  void Resolve(bool waitOver);
  void ResolveIfWaitOver(Time now);

  std::chrono::milliseconds escapeWait_;
  std::map<std::string, Key, std::less<>> sequences_;
  std::string pending_;
  bool discarding_ = false;  // inside an overlong control sequence
  Time lastByteTime_{0};
  std::deque<Key> ready_;
};

// The escape wait from ESCDELAY (milliseconds), capped at 50 ms.
std::chrono::milliseconds EscapeWaitFromEnvironment(const char* escDelay);

}  // namespace quill

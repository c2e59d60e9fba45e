/*
 * Takes in a control sequence byte by byte after its ESC [, building numbers from digits until a
 * final byte ends it. Start must come before each sequence, or parameters and flags of the last
 * one would carry over.
 */
#include "view/ControlSequence.h"

namespace quill {

void ControlSequence::Start() { *this = ControlSequence{}; }

ControlSequence::Step ControlSequence::Take(std::uint8_t byte) {
  if (byte >= 0x40 && byte <= 0x7E) {
    final_ = byte;
    return Step::Final;
  }
  if (byte >= 0x20 && byte <= 0x2F) {
    foreign_ = true;
    intermediate_ = true;
    return Step::More;
  }
  if (byte < 0x30 || byte > 0x3F || intermediate_) return Step::Broken;
  if (byte >= 0x3A && byte != ';') {
    foreign_ = true;
    return Step::More;
  }
  if (count_ == 0) count_ = 1;  // the first byte opens the first parameter
  if (byte == ';') {
    ++current_;
    // Parameters beyond the maximum are read but not kept, so the sequence still runs to its final
    // byte.
    if (current_ < MaxParameters) count_ = current_ + 1;
    return Step::More;
  }
  if (current_ >= MaxParameters) return Step::More;
  int& value = values_[current_];
  const int digit = byte - '0';
  // Checked before multiplying, so a long run of digits stops at MaxValue instead of overflowing.
  value = value > (MaxValue - digit) / 10 ? MaxValue : value * 10 + digit;
  given_[current_] = true;
  return Step::More;
}

int ControlSequence::Value(std::size_t index, int fallback) const {
  if (index >= count_ || !given_[index]) return fallback;
  return values_[index];
}

}  // namespace quill

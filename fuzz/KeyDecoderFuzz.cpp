// The key decoder fed any bytes in any chunks with any gaps between them.
// Checked on every input: each key is a DOS key code (a character other
// than 0, or an extended key with a non-zero scan code); the bytes held
// stay under the longest sequence; once the Esc wait has passed nothing is
// held; and a lone Esc fed at the end always comes out as Esc, alone.

#include <array>
#include <chrono>
#include <cstdint>

#include "FuzzSupport.h"
#include "terminal/KeyDecoder.h"

namespace {

using quill::Key;
using quill::KeyDecoder;
using quill::fuzz::InputReader;
using namespace std::chrono_literals;

// Gaps around the interesting points of the wait, and some plain ones.
KeyDecoder::Time Gap(std::uint8_t choice, std::chrono::milliseconds wait) {
  const KeyDecoder::Time w = wait;
  const std::array<KeyDecoder::Time, 16> gaps = {0ns, 1ns, w / 2, w - 1ns, w,    w + 1ns, 2 * w, 1ms,
                                                 3ms, 7ms, 20ms,  24ms,    26ms, 49ms,    51ms,  1s};
  return gaps[choice % gaps.size()] < 0ns ? 0ns : gaps[choice % gaps.size()];
}

void CheckKey(const Key& key) { FUZZ_CHECK(key.Code != 0); }

void Drain(KeyDecoder& decoder, KeyDecoder::Time now) {
  while (const auto key = decoder.Next(now)) CheckKey(*key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputReader input(data, size);
  const std::chrono::milliseconds wait{input.Byte() % 51};
  KeyDecoder decoder(wait);

  // A few sequences as a terminfo entry might add them.
  const int added = input.Byte() % 4;
  for (int i = 0; i < added; ++i) {
    const std::string_view bytes = input.Bytes(1 + input.Byte() % 8);
    const std::uint8_t kind = input.Byte();
    decoder.AddSequence(bytes, Key{(kind & 1) != 0, input.Byte()});
  }

  KeyDecoder::Time now{0};
  std::optional<KeyDecoder::Time> deadline;
  while (!input.Empty()) {
    const std::uint8_t header = input.Byte();
    now += Gap(header >> 4, wait);
    Drain(decoder, now);
    if (deadline && now >= *deadline) {
      // The wait is over: every partial sequence has been settled.
      FUZZ_CHECK(decoder.Pending() == 0);
      FUZZ_CHECK(!decoder.Deadline());
    }
    decoder.Feed(input.Bytes((header & 0x0F) + 1u), now);
    FUZZ_CHECK(decoder.Pending() <= KeyDecoder::MaxSequenceLength);
    deadline = decoder.Deadline();
    if (deadline) FUZZ_CHECK(*deadline >= now);
    Drain(decoder, now);
  }

  now += wait + 1ms;
  Drain(decoder, now);
  FUZZ_CHECK(decoder.Pending() == 0);
  now += 1ms;
  decoder.Feed("\x1b", now);
  now += wait;
  const auto key = decoder.Next(now);
  FUZZ_CHECK(key.has_value());
  FUZZ_CHECK(*key == Key::Char(quill::KeyChar::Escape));
  FUZZ_CHECK(!decoder.Next(now).has_value());
  FUZZ_CHECK(decoder.Pending() == 0);
  return 0;
}

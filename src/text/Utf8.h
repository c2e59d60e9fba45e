#pragma once
// Reading UTF-8 one character at a time, strictly: overlong forms,
// surrogates and values past 10FFFFh are not characters.

#include <cstddef>
#include <string_view>

namespace quill {

struct Utf8Step {
  enum class Outcome {
    Character,   // CodePoint, from the first Length bytes
    Invalid,     // the first Length bytes are no character: skip them
    Incomplete,  // the bytes end inside a character that may still come whole
  };
  Outcome Kind;
  char32_t CodePoint;
  std::size_t Length;
};

constexpr bool IsUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The first character of bytes (not empty).
constexpr Utf8Step DecodeUtf8(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {Utf8Step::Outcome::Character, lead, 1};
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  else
    return {Utf8Step::Outcome::Invalid, 0, 1};  // a stray continuation byte or no lead byte at all

  char32_t codePoint = lead & (0x7F >> length);
  for (std::size_t at = 1; at < length; ++at) {
    if (at >= bytes.size()) return {Utf8Step::Outcome::Incomplete, 0, bytes.size()};
    const auto next = static_cast<unsigned char>(bytes[at]);
    bool fits = IsUtf8Continuation(next);
    if (at == 1) {  // the second byte rules out overlong forms, surrogates and > 10FFFFh
      if (lead == 0xE0)
        fits = next >= 0xA0 && next <= 0xBF;
      else if (lead == 0xED)
        fits = next >= 0x80 && next <= 0x9F;
      else if (lead == 0xF0)
        fits = next >= 0x90 && next <= 0xBF;
      else if (lead == 0xF4)
        fits = next >= 0x80 && next <= 0x8F;
    }
    if (!fits) return {Utf8Step::Outcome::Invalid, 0, at};
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return {Utf8Step::Outcome::Character, codePoint, length};
}

}  // namespace quill

#pragma once
// Reading UTF-8 one character at a time, strictly: overlong forms,
// surrogates and values past 10FFFFh are not characters.

#include <cstddef>
#include <string>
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

// No sequence in text is bad or cut short.
constexpr bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const Utf8Step step = DecodeUtf8(text);
    if (step.Kind != Utf8Step::Outcome::Character) return false;
    text.remove_prefix(step.Length);
  }
  return true;
}

// codePoint (at most 10FFFFh) written as UTF-8.
inline void AppendUtf8(std::string& out, char32_t codePoint) {
  const auto put = [&out](char32_t byte) { out.push_back(static_cast<char>(byte)); };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    put(0xC0 | (codePoint >> 6));
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    put(0xE0 | (codePoint >> 12));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | (codePoint >> 18));
    put(0x80 | ((codePoint >> 12) & 0x3F));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace quill

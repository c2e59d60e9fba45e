#include "platform/ShownName.h"

#include <cstddef>
#include <cstdint>

#include "platform/Utf8Path.h"

namespace quill {
namespace {

constexpr std::uint8_t Delete = 0x7F;
constexpr std::uint8_t FirstC1 = 0x80;
constexpr std::uint8_t LastC1 = 0x9F;
constexpr std::uint8_t C1Lead = 0xC2;  // U+0080 to U+00BF

bool IsContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence of more than one byte that starts
// at text[at], or 0: no overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[at + k]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  std::uint8_t low = 0x80;  // the bounds of the byte after the lead
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  if (length == 0 || at + length > text.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (!IsContinuation(byte(k))) return 0;
  }
  return length;
}

void AppendOctal(std::string& to, std::uint8_t byte) {
  to += '\\';
  to += static_cast<char>('0' + (byte >> 6));
  to += static_cast<char>('0' + ((byte >> 3) & 7));
  to += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string ShownName(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<std::uint8_t>(text[at]);
    if (byte < 0x20 || byte == Delete) {
      AppendOctal(shown, byte);
      ++at;
      continue;
    }
    if (byte < FirstC1) {
      shown += text[at++];
      continue;
    }
    const std::size_t length = SequenceLength(text, at);
    if (length == 0) {
      // Not UTF-8: a byte of some other set, a control byte only where C1 stands.
      if (byte <= LastC1) {
        AppendOctal(shown, byte);
      } else {
        shown += text[at];
      }
      ++at;
      continue;
    }
    const bool control = byte == C1Lead && static_cast<std::uint8_t>(text[at + 1]) <= LastC1;
    for (std::size_t k = 0; k < length; ++k) {
      if (control) {
        AppendOctal(shown, static_cast<std::uint8_t>(text[at + k]));
      } else {
        shown += text[at + k];
      }
    }
    at += length;
  }
  return shown;
}

std::string ShownPath(const std::filesystem::path& path) { return ShownName(PathToUtf8(path)); }

}  // namespace quill

#include "text/QuotedName.h"

#include <cstdint>

#include "text/Utf8.h"

namespace quill {
namespace {

constexpr char32_t Delete = 0x7F;
constexpr char32_t LastC1 = 0x9F;
// Shows as nothing: a second file's mark glued on to a name.
constexpr char32_t ByteOrderMark = 0xFEFF;

// Characters a terminal acts on, or that reorder or hide the text around
// them (the bidirectional marks, embeddings, overrides and isolates, and
// the byte-order mark).
constexpr bool IsHidden(char32_t character) {
  return character < 0x20 || (character >= Delete && character <= LastC1) || character == 0x061C ||
         character == 0x200E || character == 0x200F || (character >= 0x202A && character <= 0x202E) ||
         (character >= 0x2066 && character <= 0x2069) || character == ByteOrderMark;
}

void AppendOctal(std::string& to, std::uint8_t byte) {
  to += '\\';
  to += static_cast<char>('0' + (byte >> 6));
  to += static_cast<char>('0' + ((byte >> 3) & 7));
  to += static_cast<char>('0' + (byte & 7));
}

}  // namespace

std::string QuotedName(std::string_view text, NameQuoting quoting) {
  std::string shown;
  shown.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const Utf8Step step = DecodeUtf8(text.substr(at));
    if (step.Kind != Utf8Step::Outcome::Character) {
      // One byte that is no UTF-8; the next may start a character.
      const auto byte = static_cast<std::uint8_t>(text[at]);
      if (byte <= LastC1 || quoting.Foreign == NameQuoting::ForeignBytes::Escaped) {
        AppendOctal(shown, byte);
      } else {
        shown += text[at];
      }
      ++at;
      continue;
    }
    const std::string_view character = text.substr(at, step.Length);
    at += step.Length;
    if (step.CodePoint == U'\\' && quoting.Backslashes == NameQuoting::Backslash::Doubled) {
      shown += "\\\\";
    } else if (IsHidden(step.CodePoint)) {
      for (const char byte : character) AppendOctal(shown, static_cast<std::uint8_t>(byte));
    } else {
      shown += character;
    }
  }
  return shown;
}

}  // namespace quill

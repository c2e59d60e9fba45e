/*
 * Converts between code page 437 bytes and Unicode through one table indexed by byte value. Going
 * to UTF-8, each byte gives its glyph; going back, what has no byte becomes a question mark.
 */
#include "screen/Cp437.h"

#include <algorithm>

#include "text/Utf8.h"

namespace quill {

char32_t Cp437Glyph(std::uint8_t byte) { return Cp437GlyphTable[byte]; }

void AppendCp437AsUtf8(std::string& out, std::uint8_t byte) { AppendUtf8(out, Cp437GlyphTable[byte]); }

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char byte : bytes) AppendCp437AsUtf8(out, static_cast<std::uint8_t>(byte));
  return out;
}

// Printable ASCII maps to itself without a search. The search starts at index 1, so byte 0 is
// never a result, and the first match wins.
std::optional<std::uint8_t> Cp437FromCodePoint(char32_t codePoint) {
  if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<std::uint8_t>(codePoint);
  const auto found = std::find(Cp437GlyphTable.begin() + 1, Cp437GlyphTable.end(), codePoint);
  if (found == Cp437GlyphTable.end()) return std::nullopt;
  return static_cast<std::uint8_t>(found - Cp437GlyphTable.begin());
}

std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    // Each step consumes its own length, so a character of several bytes yields one output byte,
    // and a step that decodes no character yields one '?'.
    const Utf8Step step = DecodeUtf8(text.substr(at));
    at += step.Length;
    const auto byte = step.Kind == Utf8Step::Outcome::Character ? Cp437FromCodePoint(step.CodePoint) : std::nullopt;
    out.push_back(byte ? static_cast<char>(*byte) : '?');
  }
  return out;
}

}  // namespace quill

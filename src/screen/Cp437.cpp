#include "screen/Cp437.h"

#include <algorithm>

namespace quill {

namespace {



void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

}  // namespace

char32_t Cp437Glyph(std::uint8_t byte) { return Cp437GlyphTable[byte]; }

void AppendCp437AsUtf8(std::string& out, std::uint8_t byte) { AppendUtf8(out, Cp437GlyphTable[byte]); }

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char byte : bytes) AppendCp437AsUtf8(out, static_cast<std::uint8_t>(byte));
  return out;
}

std::optional<std::uint8_t> Cp437FromCodePoint(char32_t codePoint) {
  if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<std::uint8_t>(codePoint);
  const auto found = std::find(Cp437GlyphTable.begin() + 1, Cp437GlyphTable.end(), codePoint);
  if (found == Cp437GlyphTable.end()) return std::nullopt;
  return static_cast<std::uint8_t>(found - Cp437GlyphTable.begin());
}

std::string Utf8ToCp437(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
    char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (int part = 1; part < length && at + static_cast<std::size_t>(part) < text.size(); ++part) {
      codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[at + static_cast<std::size_t>(part)]) & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    if (const auto byte = Cp437FromCodePoint(codePoint)) out.push_back(static_cast<char>(*byte));
    else out.push_back('?');
  }
  return out;
}

}  // namespace quill

#include "terminal/GlyphEncoding.h"

#include "platform/CodesetConverter.h"
#include "terminal/AsciiStandIns.h"

namespace quill {

namespace {

bool ActsAsControl(std::uint8_t byte) { return byte < 0x20 || (byte >= 0x7F && byte <= 0x9F); }

// Code points as iconv takes and gives them: four bytes, high byte first.
constexpr const char* CodePoints = "UTF-32BE";

std::string CodePointBytes(char32_t codePoint) {
  std::string bytes(4, '\0');
  for (int at = 3; at >= 0; --at, codePoint >>= 8)
    bytes[static_cast<std::size_t>(at)] = static_cast<char>(codePoint & 0xFF);
  return bytes;
}

std::optional<char32_t> CodePointOf(const std::string& bytes) {
  if (bytes.size() != 4) return std::nullopt;
  char32_t codePoint = 0;
  for (const char byte : bytes) codePoint = (codePoint << 8) | static_cast<unsigned char>(byte);
  return codePoint;
}

}  // namespace

GlyphEncoding GlyphEncoding::Utf8() {
  GlyphEncoding encoding;
  for (int glyph = 0; glyph < 256; ++glyph) {
    AppendCp437AsUtf8(encoding.glyphs_[static_cast<std::size_t>(glyph)], static_cast<std::uint8_t>(glyph));
  }
  return encoding;
}

GlyphEncoding GlyphEncoding::Cp437() {
  GlyphEncoding encoding;
  HighByteTable typed{};
  for (int glyph = 0; glyph < 256; ++glyph) {
    const auto byte = static_cast<std::uint8_t>(glyph);
    const bool control = byte < 0x20 || byte == 0x7F;
    encoding.glyphs_[byte] = std::string(1, control ? AsciiStandIn(byte) : static_cast<char>(byte));
    if (byte >= 0x80) typed[byte - 0x80] = byte;
  }
  encoding.typed_ = typed;
  return encoding;
}

GlyphEncoding GlyphEncoding::Ascii() {
  GlyphEncoding encoding;
  for (int glyph = 0; glyph < 256; ++glyph) {
    encoding.glyphs_[static_cast<std::size_t>(glyph)] = std::string(1, AsciiStandIn(static_cast<std::uint8_t>(glyph)));
  }
  // A typed byte from 80h up is no character of this set: dropped.
  encoding.typed_ = HighByteTable{};
  return encoding;
}

GlyphEncoding GlyphEncoding::EightBit(const Encode& encode, const Decode& decode) {
  GlyphEncoding encoding = Ascii();
  for (int glyph = 0; glyph < 256; ++glyph) {
    const auto byte = static_cast<std::uint8_t>(glyph);
    if (byte >= 0x20 && byte < 0x7F) continue;  // ASCII is the same in every set
    const std::optional<std::string> bytes = encode(Cp437Glyph(byte));
    if (bytes && bytes->size() == 1 && !ActsAsControl(static_cast<std::uint8_t>((*bytes)[0]))) {
      encoding.glyphs_[byte] = *bytes;
    }
  }
  HighByteTable typed{};
  for (int typedByte = 0x80; typedByte < 256; ++typedByte) {
    if (const std::optional<char32_t> codePoint = decode(static_cast<std::uint8_t>(typedByte))) {
      typed[static_cast<std::size_t>(typedByte - 0x80)] = Cp437FromCodePoint(*codePoint);
    }
  }
  encoding.typed_ = typed;
  return encoding;
}

GlyphEncoding GlyphEncodingFor(const CharsetChoice& choice) {
  switch (choice.Kind) {
    case Charset::Utf8:
      return GlyphEncoding::Utf8();
    case Charset::Cp437:
      return GlyphEncoding::Cp437();
    case Charset::Ascii:
      return GlyphEncoding::Ascii();
    case Charset::EightBit:
      break;
  }
  Result<CodesetConverter> toSet = CodesetConverter::Open(choice.Codeset, CodePoints);
  Result<CodesetConverter> fromSet = CodesetConverter::Open(CodePoints, choice.Codeset);
  // A set iconv cannot reach is shown in ASCII, as a terminal of unknown
  // set would be: nothing to report.
  if (!toSet || !fromSet) return GlyphEncoding::Ascii();
  // A code point or a byte with no counterpart is one the set cannot show
  // or type.
  const GlyphEncoding::Encode encode = [&](char32_t codePoint) -> std::optional<std::string> {
    Result<std::string> converted = toSet.Value().Convert(CodePointBytes(codePoint));
    if (!converted) return std::nullopt;
    return std::move(converted).Value();
  };
  const GlyphEncoding::Decode decode = [&](std::uint8_t byte) -> std::optional<char32_t> {
    const Result<std::string> converted = fromSet.Value().Convert(std::string(1, static_cast<char>(byte)));
    return converted ? CodePointOf(converted.Value()) : std::nullopt;
  };
  return GlyphEncoding::EightBit(encode, decode);
}

}  // namespace quill

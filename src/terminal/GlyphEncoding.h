#pragma once
// How the glyphs of the emulated screen reach the terminal in its own
// character set, and what the bytes it sends for typed characters stand
// for. No byte that goes out for a glyph can act as a control: C0 controls,
// DEL and the C1 range 80h-9Fh are never sent for one.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "screen/Cp437.h"
#include "terminal/Charset.h"

namespace quill {

class GlyphEncoding {
 public:
  // A code point in the terminal's set (nothing where it lacks it), and back.
  using Encode = std::function<std::optional<std::string>(char32_t codePoint)>;
  using Decode = std::function<std::optional<char32_t>(std::uint8_t byte)>;

  static GlyphEncoding Utf8();
  // The bytes themselves; a glyph on a control byte as its ASCII stand-in.
  static GlyphEncoding Cp437();
  static GlyphEncoding Ascii();
  // A glyph the set has as one byte goes out as that byte, any other as its
  // ASCII stand-in.
  static GlyphEncoding EightBit(const Encode& encode, const Decode& decode);

  void Append(std::string& out, std::uint8_t glyph) const { out += glyphs_[glyph]; }
  const std::string& BytesOf(std::uint8_t glyph) const { return glyphs_[glyph]; }
  // Nothing where typed bytes from 80h up are UTF-8.
  const std::optional<HighByteTable>& TypedBytes() const { return typed_; }

 private:
  std::array<std::string, 256> glyphs_{};
  std::optional<HighByteTable> typed_;
};

// The encoding for the choice; an 8-bit set iconv does not know gets the
// ASCII stand-ins.
GlyphEncoding GlyphEncodingFor(const CharsetChoice& choice);

}  // namespace quill

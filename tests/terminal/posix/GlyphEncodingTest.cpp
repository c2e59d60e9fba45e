/*
 * Checks which bytes a GlyphEncoding sends for a CP437 glyph and which CP437 byte a typed high
 * byte stands for. The encodings come from the named constructors, from GlyphEncodingFor with a
 * codeset name, and from a Latin-1 built by hand out of two callbacks, which serves as the
 * reference for the iconv one. A table of chosen glyphs pins exact bytes, and loops over the 256
 * glyph values check the rules that hold for the whole set.
 */
#include "terminal/GlyphEncoding.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/Cp437.h"

namespace quill {
namespace {

// Latin-1 written by hand: every code point below 100h is its own byte.
GlyphEncoding HandMadeLatin1() {
  return GlyphEncoding::EightBit(
      [](char32_t codePoint) -> std::optional<std::string> {
        if (codePoint > 0xFF) return std::nullopt;
        return std::string(1, static_cast<char>(codePoint));
      },
      [](std::uint8_t byte) -> std::optional<char32_t> { return byte; });
}

// C0, DEL and C1. This fits one-byte sets only, since UTF-8 uses 80h-9Fh inside ordinary
// characters.
bool ActsAsControl(unsigned char byte) { return byte < 0x20 || (byte >= 0x7F && byte <= 0x9F); }

TEST(GlyphEncodingTest, EachChoiceWritesTheGlyphsItCanAndStandInsForTheRest) {
  struct Case {
    std::uint8_t Glyph;
    std::string Utf8, Cp437, Ascii, Latin1;
  };
  const Case cases[] = {
      {'A', "A", "A", "A", "A"},
      {0x82, "é", "\x82", "e", "\xE9"},
      {0x9C, "£", "\x9C", "L", "\xA3"},
      {0xE1, "ß", "\xE1", "B", "\xDF"},
      {0xFF, "\u00A0", "\xFF", " ", "\xA0"},
      {0xC4, "─", "\xC4", "-", "-"},
      {0xB3, "│", "\xB3", "|", "|"},
      {0xC5, "┼", "\xC5", "+", "+"},
      {0xC9, "╔", "\xC9", "+", "+"},
      {0xDB, "█", "\xDB", "#", "#"},
      {0xB1, "▒", "\xB1", "#", "#"},
      {0xFE, "■", "\xFE", "#", "#"},
      {0xF0, "≡", "\xF0", "=", "="},
      {0xED, "φ", "\xED", "f", "f"},
      {0x00, " ", " ", " ", " "},
      {0x07, "•", "*", "*", "*"},  // BEL
      {0x0D, "♪", "*", "*", "*"},  // CR
      {0x1B, "←", "<", "<", "<"},  // ESC
      {0x10, "►", ">", ">", ">"},
      {0x7F, "⌂", "^", "^", "^"},     // DEL
      {0x14, "¶", "P", "P", "\xB6"},  // Latin-1 has the glyph of this control byte
  };
  const GlyphEncoding utf8 = GlyphEncoding::Utf8();
  const GlyphEncoding cp437 = GlyphEncoding::Cp437();
  const GlyphEncoding ascii = GlyphEncoding::Ascii();
  const GlyphEncoding latin1 = HandMadeLatin1();
  for (const Case& c : cases) {
    // The cast makes the trace print a number; a uint8_t would be streamed as a character.
    SCOPED_TRACE(static_cast<int>(c.Glyph));
    EXPECT_EQ(utf8.BytesOf(c.Glyph), c.Utf8);
    EXPECT_EQ(cp437.BytesOf(c.Glyph), c.Cp437);
    EXPECT_EQ(ascii.BytesOf(c.Glyph), c.Ascii);
    EXPECT_EQ(latin1.BytesOf(c.Glyph), c.Latin1);
  }
}

TEST(GlyphEncodingTest, NoGlyphGoesOutAsAByteThatActsAsAControl) {
  // KOI8-R keeps line graphics in 80h-9Fh, where other terminals see C1 controls.
  const GlyphEncoding koi8 = GlyphEncodingFor({Charset::EightBit, "KOI8-R"});
  // CP1252 has printable characters in 80h-9Fh too, such as "ƒ" at 83h, so these must be replaced
  // as well.
  const GlyphEncoding cp1252 = GlyphEncodingFor({Charset::EightBit, "CP1252"});
  const GlyphEncoding ascii = GlyphEncoding::Ascii();
  const GlyphEncoding cp437 = GlyphEncoding::Cp437();
  const GlyphEncoding utf8 = GlyphEncoding::Utf8();
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
  for (int glyph = 0; glyph < 256; ++glyph) {
    SCOPED_TRACE(glyph);
    const auto byte = static_cast<std::uint8_t>(glyph);
    for (const GlyphEncoding* eightBit : {&koi8, &cp1252, &ascii}) {
      // One cell must stay one byte. The ASSERT also stops the test before an empty string is
      // indexed.
      ASSERT_EQ(eightBit->BytesOf(byte).size(), 1u);
      EXPECT_FALSE(ActsAsControl(static_cast<unsigned char>(eightBit->BytesOf(byte)[0])));
    }
    // On a CP437 terminal only the C0 bytes and DEL act.
    ASSERT_EQ(cp437.BytesOf(byte).size(), 1u);
    const auto pc = static_cast<unsigned char>(cp437.BytesOf(byte)[0]);
    EXPECT_TRUE(pc >= 0x20 && pc != 0x7F);
    // "─" is E2h 94h 80h in UTF-8, so bytes in 80h-9Fh are expected here and only C0 and DEL are
    // ruled out.
    for (const char part : utf8.BytesOf(byte)) {
      const auto unit = static_cast<unsigned char>(part);
      EXPECT_TRUE(unit >= 0x20 && unit != 0x7F);
    }
  }
  EXPECT_EQ(koi8.BytesOf(0xC4), "-");     // KOI8-R has "─", but at 80h
  EXPECT_EQ(koi8.BytesOf(0xCD), "\xA0");  // and "═" at A0h
  EXPECT_EQ(koi8.BytesOf(0xE3), "p");     // and no "π"
}

TEST(GlyphEncodingTest, IconvGivesTheSameLatin1AsTheHandMadeOne) {
  const GlyphEncoding fromIconv = GlyphEncodingFor({Charset::EightBit, "ISO-8859-1"});
  const GlyphEncoding handMade = HandMadeLatin1();
  for (int glyph = 0; glyph < 256; ++glyph) {
    EXPECT_EQ(fromIconv.BytesOf(static_cast<std::uint8_t>(glyph)), handMade.BytesOf(static_cast<std::uint8_t>(glyph)))
        << glyph;
  }
  ASSERT_TRUE(fromIconv.TypedBytes());
  EXPECT_EQ(*fromIconv.TypedBytes(), *handMade.TypedBytes());
}

TEST(GlyphEncodingTest, TypedBytesStandForTheCp437ByteOfTheSameGlyph) {
  // The table starts at byte 80h, so E9h is found at index 69h.
  const HighByteTable latin1 = *HandMadeLatin1().TypedBytes();
  EXPECT_EQ(latin1[0xE9 - 0x80], 0x82);          // é
  EXPECT_EQ(latin1[0xA3 - 0x80], 0x9C);          // £
  EXPECT_EQ(latin1[0xB6 - 0x80], 0x14);          // ¶: the decoder drops it, a control byte
  EXPECT_EQ(latin1[0xFE - 0x80], std::nullopt);  // þ is not in the code page
  EXPECT_EQ(latin1[0x85 - 0x80], std::nullopt);  // a C1 control

  const HighByteTable cp437 = *GlyphEncoding::Cp437().TypedBytes();
  // A CP437 terminal already types the program's own bytes, so each high byte maps to itself.
  for (int byte = 0x80; byte < 256; ++byte) EXPECT_EQ(cp437[static_cast<std::size_t>(byte - 0x80)], byte);
  EXPECT_EQ(*GlyphEncoding::Ascii().TypedBytes(), HighByteTable{});
  EXPECT_FALSE(GlyphEncoding::Utf8().TypedBytes());  // the decoder reads UTF-8 itself
}

TEST(GlyphEncodingTest, ACodesetIconvDoesNotKnowGetsTheAsciiStandIns) {
  // An unknown name must not fail or give empty output: glyph C4h still goes out as "-".
  const GlyphEncoding unknown = GlyphEncodingFor({Charset::EightBit, "NO-SUCH-SET-42"});
  for (int glyph = 0; glyph < 256; ++glyph) {
    EXPECT_EQ(unknown.BytesOf(static_cast<std::uint8_t>(glyph)),
              GlyphEncoding::Ascii().BytesOf(static_cast<std::uint8_t>(glyph)));
  }
}

}  // namespace
}  // namespace quill

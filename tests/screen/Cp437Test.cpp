#include "screen/Cp437.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(Cp437Test, LiteralsTurnGlyphsIntoTheirBytes) {
  constexpr auto text = Cp437("(■[≡Q─═φ█∙·▄▀");
  EXPECT_EQ(text.Str(), "(\xFE[\xF0Q\xC4\xCD\xED\xDB\xF9\xFA\xDC\xDF");
  constexpr auto controls = Cp437("←☺⌂\x08");
  EXPECT_EQ(controls.Str(), std::string("\x1B\x01\x7F\x08"));
}

TEST(Cp437Test, EveryByteHasAGlyphAndComesBackFromIt) {
  for (int byte = 1; byte < 256; ++byte) {
    const auto found = Cp437FromCodePoint(Cp437Glyph(static_cast<std::uint8_t>(byte)));
    ASSERT_TRUE(found.has_value()) << byte;
    EXPECT_EQ(*found, byte == 0x20 ? 0x20 : byte);
  }
}

TEST(Cp437Test, ControlBytesShowAsPictures) {
  EXPECT_EQ(Cp437ToUtf8("\x1B"), "←");
  EXPECT_EQ(Cp437ToUtf8("\x07\x0D\x0A"), "•♪◙");
  EXPECT_EQ(Cp437ToUtf8(std::string("\x00\x7F", 2)), " ⌂");
  EXPECT_EQ(Cp437ToUtf8("\xDA\xC4\xBF\xB3"), "┌─┐│");
}

TEST(Cp437Test, Utf8TextGoesBackToBytes) {
  EXPECT_EQ(Utf8ToCp437("┌─┐ é ♥"), "\xDA\xC4\xBF \x82 \x03");
  EXPECT_EQ(Utf8ToCp437("€"), "?");
}

// A byte that is no UTF-8 (a Latin-1 file name, say) shows as one "?" and
// takes none of the characters after it.
TEST(Cp437Test, Utf8ToCp437MarksEachBadSequenceAndKeepsWhatFollows) {
  EXPECT_EQ(Utf8ToCp437("caf\xE9.txt"), "caf?.txt");
  EXPECT_EQ(Utf8ToCp437("\xC0\x80"
                        "a"),
            "??a");                               // overlong NUL
  EXPECT_EQ(Utf8ToCp437("\xE2\x94"), "?");        // cut short at the end
  EXPECT_EQ(Utf8ToCp437("\x80\xBF\xFF"), "???");  // no lead byte
}

}  // namespace
}  // namespace quill

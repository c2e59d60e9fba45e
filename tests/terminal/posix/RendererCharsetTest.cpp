// The bytes the renderer sends in each of the terminal character sets.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "screen/Cp437.h"
#include "terminal/GlyphEncoding.h"
#include "terminal/Renderer.h"

namespace quill {
namespace {

struct CharsetCase {
  const char* Name;
  ColourMode Colours;
  Charset Set;
  const char* Codeset;
  const char* Expected;  // for the cells written after a first, blank render
};

void PrintTo(const CharsetCase& c, std::ostream* os) { *os << c.Name; }

class RendererCharsetTest : public testing::TestWithParam<CharsetCase> {};

// "é─♪A" in yellow on blue, then "█" blinking, with the cursor hidden. The
// cells are set directly: "♪" is the CR byte, which writing would act on.
ScreenModel Written() {
  ScreenModel screen;
  screen.SetCursorStartRegister(0x20);
  int column = 1;
  constexpr auto text = Cp437("é─♪A");
  for (const char glyph : text.View()) screen.SetCell(column++, 1, Cell{static_cast<std::uint8_t>(glyph), 0x1E});
  screen.SetCell(column, 1, Cell{0xDB, 0x9E});
  return screen;
}

TEST_P(RendererCharsetTest, ChangedCellsGoOutInTheTerminalsSet) {
  const CharsetCase& c = GetParam();
  ScreenModel blank;
  blank.SetCursorStartRegister(0x20);
  Renderer renderer(c.Colours, true, TerminalSize{}, GlyphEncodingFor({c.Set, c.Codeset}));
  renderer.Render(blank);
  EXPECT_EQ(renderer.Render(Written()), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, RendererCharsetTest,
    testing::Values(CharsetCase{"Utf8", ColourMode::Ansi16, Charset::Utf8, "", "\x1b[93;44mé─♪A\x1b[5m█\x1b[1;1H"},
                    CharsetCase{"Cp437", ColourMode::AnsiSys, Charset::Cp437, "",
                                "\x1b[0;1;33;44m\x82\xC4*A\x1b[0;1;5;33;44m\xDB\x1b[1;1H"},
                    CharsetCase{"Ascii", ColourMode::Ansi16, Charset::Ascii, "", "\x1b[93;44me-*A\x1b[5m#\x1b[1;1H"},
                    CharsetCase{"Latin1", ColourMode::Ansi16, Charset::EightBit, "ISO-8859-1",
                                "\x1b[93;44m\xE9-*A\x1b[5m#\x1b[1;1H"}),
    [](const testing::TestParamInfo<CharsetCase>& info) { return std::string(info.param.Name); });

TEST(RendererCharsetTest, AnAnsiSysTerminalGetsPositionColoursAndEraseOnly) {
  ScreenModel screen = Written();
  Renderer renderer(ColourMode::AnsiSys, true, TerminalSize{}, GlyphEncoding::Cp437());
  std::string bytes = renderer.Render(screen);
  screen.SetCursorStartRegister(0x06);  // visible again, and a different shape
  screen.MoveTo(30, 10);
  bytes += renderer.Render(screen);
  screen.SetCurrentAttr(0x07);
  screen.Write("x");
  bytes += renderer.Render(screen);
  bytes += renderer.Redraw();

  const std::regex sequence("\x1b\\[[0-9;]*[HJKm]");
  std::size_t sequences = 0;
  for (std::size_t at = bytes.find('\x1b'); at != std::string::npos; at = bytes.find('\x1b', at + 1)) {
    std::smatch match;
    const std::string rest = bytes.substr(at, 16);
    ASSERT_TRUE(std::regex_search(rest, match, sequence, std::regex_constants::match_continuous))
        << testing::PrintToString(rest);
    ++sequences;
  }
  EXPECT_GT(sequences, 4u);
  // Bright colours as bold, never the 90-97 of later terminals; no attribute switched off one by one.
  EXPECT_FALSE(std::regex_search(bytes, std::regex("\x1b\\[([0-9]*;)*(9[0-7]|2[25])(;[0-9]*)*m")))
      << testing::PrintToString(bytes);
}

}  // namespace
}  // namespace quill

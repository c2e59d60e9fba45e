/*
 * Checks the way from a screen attribute to the escape sequence that sets it. StyleOf looks the
 * attribute's colours up through the screen's palette registers and DAC and turns them into a
 * CellStyle for the mode. AppendSgrChange then compares two styles and appends what is needed to
 * get from one to the other. The choice of mode, the scaling of colours and the search for the
 * nearest entry are also checked on their own.
 */
#include "terminal/TerminalColours.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quill {
namespace {

// Gives the sequence for an attribute when the terminal's present colours are unknown. Without an
// old style there is nothing to compare with, so the result starts with a reset and names both
// colours.
std::string FullSgr(ColourMode mode, const ScreenModel& screen, std::uint8_t attr) {
  std::string out;
  TerminalColours(mode).AppendSgrChange(out, std::nullopt, TerminalColours(mode).StyleOf(screen, attr));
  return out;
}

TEST(TerminalColoursTest, ModeFollowsColortermThenTerminfoColours) {
  struct Case {
    const char* ColorTerm;
    int Colours;
    ColourMode Expected;
  };
  // An exact "truecolor" or "24bit" wins whatever the count says. Otherwise 256 colours or more
  // give Xterm256, even at 16777216, and smaller counts such as 88 fall back to Ansi16. A count of
  // -1 means that none is known.
  const Case cases[] = {
      {nullptr, -1, ColourMode::Ansi16},
      {nullptr, 8, ColourMode::Ansi16},
      {nullptr, 88, ColourMode::Ansi16},
      {nullptr, 256, ColourMode::Xterm256},
      {nullptr, 16777216, ColourMode::Xterm256},
      {"truecolor", -1, ColourMode::TrueColour},
      {"24bit", 8, ColourMode::TrueColour},
      {"yes", 256, ColourMode::Xterm256},
      {"", 8, ColourMode::Ansi16},
      {"truecolour", 8, ColourMode::Ansi16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseColourMode(c.ColorTerm, c.Colours), c.Expected)
        << (c.ColorTerm ? c.ColorTerm : "(unset)") << " colors=" << c.Colours;
  }
}

TEST(TerminalColoursTest, SixBitPartsScaleRoundedToEightBits) {
  struct Case {
    std::uint8_t Six;
    std::uint8_t Eight;
  };
  // The scale is 255/63 with rounding: 32 gives 129.5 and so 130, and 62 gives 250.95 and so 251.
  // Cutting off the fraction would yield 129 and 250.
  for (const Case c :
       {Case{0, 0}, Case{1, 4}, Case{21, 85}, Case{32, 130}, Case{42, 170}, Case{62, 251}, Case{63, 255}}) {
    EXPECT_EQ(ScaleToRgb8(Rgb6{c.Six, c.Six, c.Six}).Red, c.Eight) << int{c.Six};
  }
  EXPECT_EQ(ScaleToRgb8(Rgb6{63, 21, 0}), (Rgb8{255, 85, 0}));
}

TEST(TerminalColoursTest, TrueColourSendsTheExactDacColours) {
  const ScreenModel screen;
  EXPECT_EQ(FullSgr(ColourMode::TrueColour, screen, 0x1E), "\x1b[0;38;2;255;255;85;48;2;0;0;170m");
  // Colour 6 is brown, with half the green of a dark yellow: a DAC part of 21 becomes 85.
  EXPECT_EQ(FullSgr(ColourMode::TrueColour, screen, 0x06), "\x1b[0;38;2;170;85;0;48;2;0;0;0m");

  ScreenModel faded;
  // A colour number isn't a DAC index, so the entry to change is found through the palette
  // register. The 10 scales to 40.
  faded.SetDacEntry(faded.PaletteRegister(14), Rgb6{10, 0, 63});
  EXPECT_EQ(FullSgr(ColourMode::TrueColour, faded, 0x0E), "\x1b[0;38;2;40;0;255;48;2;0;0;0m");
}

TEST(TerminalColoursTest, Xterm256TakesTheNearestEntryAboveTheUserColours) {
  // Indexed by VGA colour. Entries 0 to 15 of the terminal's table can be recoloured by the user,
  // so the search starts at 16. Colour 8 is 85 in each part and takes 240, a grey of 88, rather
  // than the cube's 95.
  const int expected[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  const ScreenModel screen;
  const TerminalColours colours(ColourMode::Xterm256);
  for (std::uint8_t colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(colours.StyleOf(screen, colour).Foreground, static_cast<TerminalColour>(expected[colour]))
        << "colour " << int{colour};
  }
  EXPECT_EQ(FullSgr(ColourMode::Xterm256, screen, 0x4F), "\x1b[0;38;5;231;48;5;124m");
  // The grey ramp is searched too, and never an entry below 16.
  EXPECT_EQ(NearestXterm256(Rgb8{128, 128, 128}), 244);
  EXPECT_EQ(NearestXterm256(Rgb8{0, 0, 0}), 16);
  EXPECT_EQ(NearestXterm256(Rgb8{255, 0, 0}), 196);
}

TEST(TerminalColoursTest, SixteenColoursMapTheDefaultPaletteExactly) {
  // VGA numbers have blue in bit 0 and red in bit 2, ANSI numbers the reverse, so VGA 1 maps to 34
  // and VGA 4 to 31. The bright half uses 90 to 97.
  const int foreground[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  const int background[8] = {40, 44, 42, 46, 41, 45, 43, 47};
  const ScreenModel screen;
  for (int colour = 0; colour < 16; ++colour) {
    // Takes three bits for the background, which leaves the blink bit clear. Colour 12 gives 0x4C,
    // expected as 91 on 41.
    const auto attr = static_cast<std::uint8_t>(colour | (colour & 7) << 4);
    const std::string expected =
        "\x1b[0;" + std::to_string(foreground[colour]) + ";" + std::to_string(background[colour & 7]) + "m";
    EXPECT_EQ(FullSgr(ColourMode::Ansi16, screen, attr), expected) << "colour " << colour;
  }
}

TEST(TerminalColoursTest, SixteenColoursDarkenWithAFadeAndKeepBackgroundsDark) {
  ScreenModel screen;
  // A grey of 30 is nearer to dark grey at 21 than to light grey at 42, so the text becomes 90. At
  // 5 it is nearest to black.
  screen.SetDacEntry(screen.PaletteRegister(7), Rgb6{30, 30, 30});
  EXPECT_EQ(FullSgr(ColourMode::Ansi16, screen, 0x07), "\x1b[0;90;40m");
  screen.SetDacEntry(screen.PaletteRegister(7), Rgb6{5, 5, 5});
  EXPECT_EQ(FullSgr(ColourMode::Ansi16, screen, 0x07), "\x1b[0;30;40m");
  // A bright DAC colour behind the text still comes out as one of 40-47.
  screen.SetDacEntry(screen.PaletteRegister(1), Rgb6{63, 63, 63});
  EXPECT_EQ(FullSgr(ColourMode::Ansi16, screen, 0x10), "\x1b[0;30;47m");
  EXPECT_EQ(NearestVgaColour(Rgb6{63, 63, 63}, false), 15);
  // With true, the search is held to the eight dark colours, so white comes out as 7 and not 15.
  EXPECT_EQ(NearestVgaColour(Rgb6{63, 63, 63}, true), 7);
}

TEST(TerminalColoursTest, BlinkIsSgrFiveAndGoesOffWithTwentyFive) {
  const ScreenModel screen;
  const TerminalColours colours(ColourMode::Ansi16);
  // Bit 7 of 0x8C is blink, and the remaining 0x0C is bright red on black.
  EXPECT_EQ(FullSgr(ColourMode::Ansi16, screen, 0x8C), "\x1b[0;91;40;5m");

  const CellStyle steady = colours.StyleOf(screen, 0x0C);
  const CellStyle blinking = colours.StyleOf(screen, 0x8C);
  std::string out;
  colours.AppendSgrChange(out, steady, blinking);
  EXPECT_EQ(out, "\x1b[5m");
  out.clear();
  // Code 25 ends the blinking and leaves the colours alone, so no reset is needed and they aren't
  // sent again.
  colours.AppendSgrChange(out, blinking, steady);
  EXPECT_EQ(out, "\x1b[25m");
}

TEST(TerminalColoursTest, ChangeSendsOnlyWhatDiffers) {
  const ScreenModel screen;
  const TerminalColours colours(ColourMode::Xterm256);
  std::string out;
  colours.AppendSgrChange(out, colours.StyleOf(screen, 0x17), colours.StyleOf(screen, 0x17));
  EXPECT_EQ(out, "");
  // Both attributes have the blue background, so just the foreground is sent. The next pair shares
  // the foreground instead.
  colours.AppendSgrChange(out, colours.StyleOf(screen, 0x17), colours.StyleOf(screen, 0x1E));
  EXPECT_EQ(out, "\x1b[38;5;227m");
  out.clear();
  colours.AppendSgrChange(out, colours.StyleOf(screen, 0x1E), colours.StyleOf(screen, 0x4E));
  EXPECT_EQ(out, "\x1b[48;5;124m");
}

TEST(TerminalColoursTest, AnsiSysSendsBrightAsBoldAndResetsToSwitchAnythingOff) {
  const ScreenModel screen;
  const TerminalColours colours(ColourMode::AnsiSys);
  // Returns the sequence between two attributes, where an empty first one stands for an unknown
  // terminal state.
  const auto change = [&](std::optional<std::uint8_t> from, std::uint8_t to) {
    std::string out;
    colours.AppendSgrChange(out, from ? std::optional(colours.StyleOf(screen, *from)) : std::nullopt,
                            colours.StyleOf(screen, to));
    return out;
  };
  // Brightness is sent as bold with the colours 30 to 37. A change of bold or blink, on or off,
  // starts from a reset, and since the reset drops the colours too, both are sent again. While
  // bold and blink stay as they are, the colour that differs is enough.
  const std::pair<std::pair<std::optional<std::uint8_t>, std::uint8_t>, const char*> cases[] = {
      {{std::nullopt, 0x07}, "\x1b[0;37;40m"},
      {{std::nullopt, 0x1E}, "\x1b[0;1;33;44m"},
      {{std::nullopt, 0x8C}, "\x1b[0;1;5;31;40m"},
      {{0x1E, 0x1E}, ""},
      {{0x1E, 0x1C}, "\x1b[31m"},  // bright stays: only the colour
      {{0x1E, 0x4E}, "\x1b[41m"},
      {{0x1E, 0x16}, "\x1b[0;33;44m"},  // bold off: from a reset
      {{0x06, 0x0E}, "\x1b[0;1;33;40m"},
      {{0x8C, 0x0C}, "\x1b[0;1;31;40m"},  // blink off: from a reset
      {{0x0C, 0x8C}, "\x1b[0;1;5;31;40m"},
  };
  for (const auto& [fromTo, expected] : cases) {
    SCOPED_TRACE(testing::PrintToString(expected));
    EXPECT_EQ(change(fromTo.first, fromTo.second), expected);
  }
}

// The table must hold for each of the 256 attributes the same style as StyleOf gives. Colour 3 is
// changed first, so a table made from the default colours would not agree in every mode.
TEST(TerminalColoursTest, StyleTableAgreesWithStyleOf) {
  ScreenModel screen;
  screen.SetDacEntry(screen.PaletteRegister(3), Rgb6{7, 50, 12});
  for (const ColourMode mode : {ColourMode::Ansi16, ColourMode::Xterm256, ColourMode::TrueColour}) {
    const TerminalColours colours(mode);
    const auto table = colours.StyleTable(screen);
    for (int attr = 0; attr < 256; ++attr) {
      ASSERT_EQ(table[static_cast<std::size_t>(attr)], colours.StyleOf(screen, static_cast<std::uint8_t>(attr)))
          << "attr " << attr;
    }
  }
}

}  // namespace
}  // namespace quill

/*
 * Drives ScreenModel, an 80 by 25 text screen, through writes, cursor moves, colour changes and
 * register settings, and reads the result back from its cells, cursor and palette. Columns and
 * rows count from 1, and the column comes first. An attribute byte holds the foreground in its low
 * four bits, the background in the next three and blink in the top bit. Tests build their own
 * screen, so no state passes between them.
 */
#include "screen/ScreenModel.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/ScreenDump.h"

namespace quill {
namespace {

// Drops trailing blanks so that rows compare with short literals. On a blank row the search gives
// npos, and adding 1 wraps it to 0, which yields an empty string.
std::string Row(const ScreenModel& screen, int row) {
  std::string text = RowText(screen, row);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(ScreenModelTest, StartsBlankInAttributeSevenWithTheCursorHome) {
  const ScreenModel screen;
  EXPECT_EQ(screen.CurrentAttr(), 7);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 1);
  EXPECT_EQ(screen.CellAt(80, 25), (Cell{' ', 7}));
  EXPECT_EQ(screen.CursorShape(), CursorLook::Default);
}

TEST(ScreenModelTest, MoveToIgnoresPositionsOffTheScreen) {
  struct Case {
    int Column, Row;
    bool Moves;
  };
  const Case cases[] = {{1, 1, true},  {80, 25, true}, {0, 5, false},   {81, 5, false},
                        {5, 0, false}, {5, 26, false}, {-3, -3, false}, {40, 13, true}};
  for (const Case& c : cases) {
    ScreenModel screen;
    // Starting from 10,10 makes an ignored move visible. For {5, 26} the valid column must not be
    // taken either: the move counts as a whole or not at all.
    screen.MoveTo(10, 10);
    screen.MoveTo(c.Column, c.Row);
    EXPECT_EQ(screen.CursorColumn(), c.Moves ? c.Column : 10) << c.Column << "," << c.Row;
    EXPECT_EQ(screen.CursorRow(), c.Moves ? c.Row : 10) << c.Column << "," << c.Row;
  }
}

TEST(ScreenModelTest, ForegroundAboveFifteenBlinksAndBackgroundIsKept) {
  struct Case {
    std::uint8_t Start, Colour, Expected;
  };
  const Case cases[] = {
      {0x17, 14, 0x1E},   // background blue kept
      {0x97, 3, 0x13},    // blink cleared by a colour up to 15
      {0x07, 140, 0x8C},  // light red blinking
      {0x20, 16, 0xA0},   // 16 is black, blinking
      {0x70, 255, 0xFF}, {0x07, 15, 0x0F},
  };
  for (const Case& c : cases) {
    ScreenModel screen;
    screen.SetCurrentAttr(c.Start);
    // The low four bits of the colour become the foreground, and a value above 15 sets blink. 140
    // is 0x8C, so 0x07 turns into 0x8C; 16 has low bits 0, so 0x20 keeps its background and
    // becomes 0xA0.
    screen.SetForeground(c.Colour);
    EXPECT_EQ(screen.CurrentAttr(), c.Expected) << int(c.Colour);
  }
}

TEST(ScreenModelTest, BackgroundTakesTheColourModEightAndKeepsForegroundAndBlink) {
  ScreenModel screen;
  screen.SetCurrentAttr(0x8E);
  // 9 mod 8 is 1, which goes into the background bits: 0x8E with 0x10 added is 0x9E.
  screen.SetBackground(9);
  EXPECT_EQ(screen.CurrentAttr(), 0x9E);
  screen.SetBackground(0);
  EXPECT_EQ(screen.CurrentAttr(), 0x8E);
}

TEST(ScreenModelTest, ClearScreenUsesTheCurrentAttributeAndHomesTheCursor) {
  ScreenModel screen;
  screen.MoveTo(30, 12);
  screen.Write("x");
  screen.SetCurrentAttr(0x1F);
  screen.ClearScreen();
  EXPECT_EQ(screen.CellAt(30, 12), (Cell{' ', 0x1F}));
  EXPECT_EQ(screen.CellAt(1, 1), (Cell{' ', 0x1F}));
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 1);
}

TEST(ScreenModelTest, ControlBytesMoveTheCursorAndOtherBytesShowAsGlyphs) {
  ScreenModel screen;
  screen.MoveTo(5, 3);
  // "ab" lands in columns 5 and 6, then CR lets "c" go to column 1, leaving columns 2 to 4 blank.
  // The return value is 0 without a BEL and 1 for the single one further down.
  EXPECT_EQ(screen.Write("ab\rc"), 0);
  EXPECT_EQ(Row(screen, 3), "c   ab");  // CR went back to column 1 of the same row
  screen.Write("\n");
  EXPECT_EQ(screen.CursorColumn(), 2);  // LF keeps the column
  EXPECT_EQ(screen.CursorRow(), 4);
  screen.Write("\b\b\b");
  EXPECT_EQ(screen.CursorColumn(), 1);  // BS stops at column 1
  EXPECT_EQ(screen.Write("\a"), 1);
  EXPECT_EQ(screen.CursorColumn(), 1);  // BEL beeps and leaves the cursor
  // The explicit length of 4 keeps the NUL inside the string; a plain literal would end there.
  screen.Write(std::string("\x1B\x01\x00\x7F", 4));
  EXPECT_EQ(screen.CellAt(1, 4).Glyph, 0x1B);
  EXPECT_EQ(screen.CellAt(2, 4).Glyph, 0x01);
  EXPECT_EQ(screen.CellAt(3, 4).Glyph, 0x00);
  EXPECT_EQ(screen.CellAt(4, 4).Glyph, 0x7F);
  EXPECT_EQ(screen.CursorColumn(), 5);
}

TEST(ScreenModelTest, WritingPastColumnEightyWrapsToTheNextRow) {
  ScreenModel screen;
  screen.MoveTo(79, 2);
  screen.Write("xyz");
  EXPECT_EQ(screen.CellAt(79, 2).Glyph, 'x');
  EXPECT_EQ(screen.CellAt(80, 2).Glyph, 'y');
  EXPECT_EQ(screen.CellAt(1, 3).Glyph, 'z');
  EXPECT_EQ(screen.CursorColumn(), 2);
  EXPECT_EQ(screen.CursorRow(), 3);
}

TEST(ScreenModelTest, MovingDownFromRowTwentyFiveScrollsWithABlankRowInTheCurrentAttribute) {
  ScreenModel screen;
  screen.MoveTo(1, 1);
  screen.Write("top");
  screen.MoveTo(1, 2);
  screen.Write("second");
  screen.MoveTo(1, 25);
  screen.Write("bottom");
  screen.SetCurrentAttr(0x4E);
  // CR returns to column 1 and LF moves down from the last row, so all rows shift up by one: "top"
  // is lost, "second" reaches row 1 and "bottom" row 24. The cursor stays on row 25.
  screen.Write("\r\n");
  EXPECT_EQ(Row(screen, 1), "second");
  EXPECT_EQ(Row(screen, 24), "bottom");
  EXPECT_EQ(Row(screen, 25), "");
  EXPECT_EQ(screen.CellAt(40, 25), (Cell{' ', 0x4E}));
  EXPECT_EQ(screen.CursorRow(), 25);
}

// The wrap is not put off until the next character. Writing at 80,25 scrolls at once, so the "!"
// is already on row 24 when Write returns.
TEST(ScreenModelTest, TheLastCellOfTheScreenScrollsAtOnce) {
  ScreenModel screen;
  screen.MoveTo(80, 25);
  screen.Write("!");
  EXPECT_EQ(screen.CellAt(80, 24).Glyph, '!');
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 25);
}

// Components run from 0 to 63. A text colour is looked up through its palette register, which
// names a DAC entry; colour 6 goes through entry 20.
TEST(ScreenModelTest, DefaultPaletteIsTheVgaTextPalette) {
  const ScreenModel screen;
  EXPECT_EQ(screen.TextColour(0), (Rgb6{0, 0, 0}));
  EXPECT_EQ(screen.TextColour(1), (Rgb6{0, 0, 42}));
  EXPECT_EQ(screen.TextColour(6), (Rgb6{42, 21, 0}));  // brown, DAC entry 20
  EXPECT_EQ(screen.TextColour(7), (Rgb6{42, 42, 42}));
  EXPECT_EQ(screen.TextColour(8), (Rgb6{21, 21, 21}));
  EXPECT_EQ(screen.TextColour(12), (Rgb6{63, 21, 21}));
  EXPECT_EQ(screen.TextColour(14), (Rgb6{63, 63, 21}));
  EXPECT_EQ(screen.TextColour(15), (Rgb6{63, 63, 63}));
  EXPECT_EQ(screen.PaletteRegister(6), 20);
}

TEST(ScreenModelTest, CursorShapeFollowsTheControllerRegisters) {
  struct Case {
    std::uint8_t Start, End;
    CursorLook Look;
  };
  // 0x2D is 0x0D with bit 0x20 added, which switches a VGA cursor off. 0x1F and 0x09 are hidden
  // for another reason: the start line lies below the end line.
  const Case cases[] = {
      {0x0D, 0x0E, CursorLook::Default}, {0x01, 0x08, CursorLook::Block},  {0x1F, 0x0E, CursorLook::Hidden},
      {0x2D, 0x0E, CursorLook::Hidden},  {0x09, 0x03, CursorLook::Hidden}, {0x00, 0x0F, CursorLook::Block},
  };
  for (const Case& c : cases) {
    ScreenModel screen;
    screen.SetCursorStartRegister(c.Start);
    screen.SetCursorEndRegister(c.End);
    EXPECT_EQ(screen.CursorShape(), c.Look) << int(c.Start) << "-" << int(c.End);
  }
}

TEST(ScreenModelTest, TextModeClearsInAttributeSevenAndResetsPaletteAndCursor) {
  ScreenModel screen;
  // Attribute, text, DAC and cursor are all changed first, so that the checks below can tell a
  // reset from a value that was never touched.
  screen.SetCurrentAttr(0x1E);
  screen.Write("hello");
  screen.SetDacEntry(7, Rgb6{1, 2, 3});
  screen.SetCursorStartRegister(0x1F);
  screen.SetTextMode();
  // The blank takes attribute 7 although 0x1E is current, unlike ClearScreen, which fills with the
  // current attribute.
  EXPECT_EQ(screen.CellAt(1, 1), (Cell{' ', 7}));
  EXPECT_EQ(screen.TextColour(7), (Rgb6{42, 42, 42}));
  EXPECT_EQ(screen.CursorShape(), CursorLook::Default);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CurrentAttr(), 0x1E);  // the program's attribute is its own
}

TEST(ScreenModelTest, DacKeepsOnlySixBitsPerComponent) {
  ScreenModel screen;
  screen.SetDacEntry(200, Rgb6{0xFF, 64, 63});
  // Higher bits are cut off, not clamped: 0xFF becomes 63, but 64 becomes 0.
  EXPECT_EQ(screen.DacEntry(200), (Rgb6{63, 0, 63}));
}

}  // namespace
}  // namespace quill

/*
 * Checks the bytes a Renderer sends for a ScreenModel, either by comparing the exact escape string
 * or by playing it into a PlayedTerminal and comparing the cells shown. A Renderer remembers what
 * it sent before: its first Render paints the whole screen and later ones send differences. So the
 * tests that expect short strings render once beforehand and drop that output, and a terminal that
 * is compared over several renders has to be played them in order. A new Renderer or a new
 * PlayedTerminal marks the point where that shared history starts again.
 */
#include "terminal/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "screen/Cp437.h"
#include "support/PlayedTerminal.h"
#include "support/ScreenOnTerminal.h"

namespace quill {
namespace {

using test_support::FirstDifference;
using test_support::PlayedTerminal;

// The terminal shows every cell of the screen that fits, in its colours.
void ExpectShows(const PlayedTerminal& terminal, const ScreenModel& screen) {
  // An empty optional means no difference, so a failure prints the first difference found and not
  // just a false.
  EXPECT_EQ(FirstDifference(terminal, screen, ColourMode::TrueColour), std::nullopt);
}

// Builds a screen with yellow on blue text near the top and ten light grey characters in row 25.
// Writing those from column 1 leaves the cursor at column 11, row 25, which the first test checks,
// so a change of the last text changes that expectation too.
ScreenModel WrittenScreen() {
  ScreenModel screen;
  screen.SetCurrentAttr(0x1E);
  screen.MoveTo(3, 2);
  screen.Write(Cp437("╔══ quill ══╗"));
  screen.SetCurrentAttr(0x07);
  screen.MoveTo(1, 25);
  screen.Write("bottom row");
  return screen;
}

TEST(RendererTest, FirstRenderPaintsEverythingAndPlaysBackToTheScreen) {
  const ScreenModel screen = WrittenScreen();
  // An empty TerminalSize goes with an 80 by 25 terminal here, so the whole screen fits.
  Renderer renderer(ColourMode::TrueColour, true, TerminalSize{});
  PlayedTerminal terminal(80, 25);
  terminal.Play(renderer.Render(screen));
  ExpectShows(terminal, screen);
  // Blank cells are written as well, 2000 glyphs in all, even though the terminal has just been
  // cleared.
  EXPECT_EQ(terminal.GlyphsWritten(), 80 * 25);
  EXPECT_EQ(terminal.Clears(), 1);
  EXPECT_EQ(terminal.CursorColumn(), 11);
  EXPECT_EQ(terminal.CursorRow(), 25);
}

TEST(RendererTest, OneChangedCellSendsAMoveAndTheGlyphOnly) {
  ScreenModel screen = WrittenScreen();
  screen.MoveTo(1, 1);
  Renderer renderer(ColourMode::TrueColour, true, TerminalSize{});
  renderer.Render(screen);

  // SetCell takes column then row and leaves the screen's cursor at 1, 1, while the escape names
  // the row first. The expected string therefore moves to 12;40, writes the X and moves back to
  // 1;1. No colour is sent, since 0x07 is still in force from the first render.
  screen.SetCell(40, 12, Cell{'X', 0x07});
  EXPECT_EQ(renderer.Render(screen), "\x1b[12;40HX\x1b[1;1H");
  // With no cell changed and the cursor already in place, the result is empty, not a repeated
  // cursor move.
  EXPECT_EQ(renderer.Render(screen), "");
}

TEST(RendererTest, NeighbouringChangesNeedNoSecondMoveAndSameColoursNoSecondSgr) {
  ScreenModel screen;
  Renderer renderer(ColourMode::Xterm256, true, TerminalSize{});
  renderer.Render(screen);

  screen.SetCurrentAttr(0x1E);
  screen.MoveTo(10, 5);
  screen.Write("abc");
  // These two characters fill columns 79 and 80, so the screen's own cursor wraps and the next
  // write lands at column 1 of row 6. After it the screen's cursor is at column 2, where the
  // terminal's is too, so the expected string ends without a move.
  screen.MoveTo(79, 5);
  screen.Write("yz");  // ends the row; the next cell is on row 6
  screen.Write("!");
  // Row 5 ends in the last column, where the terminal cursor is not relied
  // on, so row 6 gets its own move; the colours are sent once.
  EXPECT_EQ(renderer.Render(screen), "\x1b[5;10H\x1b[38;5;227;48;5;19mabc\x1b[5;79Hyz\x1b[6;1H!");
}

TEST(RendererTest, AFewUnchangedCellsAreWrittenAgainInsteadOfAMove) {
  // The blank between the words shows already; a move over it would be longer.
  ScreenModel screen;
  Renderer renderer(ColourMode::Ansi16, true, TerminalSize{});
  renderer.Render(screen);
  screen.MoveTo(10, 3);
  // The blank falls in column 15. Writing it again costs one byte, where a move to column 16 would
  // take the seven of ESC[3;16H.
  screen.Write("QuiLL V0.3");
  EXPECT_EQ(renderer.Render(screen), "\x1b[3;10HQuiLL V0.3");
}

TEST(RendererTest, NoScreenByteReachesTheTerminalRaw) {
  ScreenModel screen;
  for (int byte = 0; byte < 256; ++byte) {
    // Lays the 256 codes out 80 to a row, so code 0x9B (155) lands at column 76 of row 2 and code
    // 255 still fits in row 4.
    screen.SetCell(byte % 80 + 1, byte / 80 + 1, Cell{static_cast<std::uint8_t>(byte), 0x07});
  }
  for (const ColourMode mode : {ColourMode::Ansi16, ColourMode::Xterm256, ColourMode::TrueColour}) {
    // A new renderer for each mode makes the render a full one, so the 256 codes go out again.
    Renderer renderer(mode, true, TerminalSize{});
    const std::string out = renderer.Render(screen);
    // PlayedTerminal fails on any control byte other than the ESC of a
    // well-formed CSI, and on C1 or DEL code points.
    PlayedTerminal terminal(80, 25);
    terminal.Play(out);
    // Codes that a terminal would obey must arrive as their CP437 pictures: 0x1B as an arrow, 0x07
    // as a bullet, and 0x9B, the C1 form of CSI, as a cent sign.
    EXPECT_EQ(terminal.At(0x1B % 80 + 1, 1).Glyph, "←");
    EXPECT_EQ(terminal.At(0x07 + 1, 1).Glyph, "•");
    EXPECT_EQ(terminal.At(0x9B % 80 + 1, 2).Glyph, "¢");
  }
}

TEST(RendererTest, SmallerTerminalGetsOnlyWhatFits) {
  ScreenModel screen;
  screen.SetCurrentAttr(0x4F);
  for (int row = 1; row <= 25; ++row) {
    screen.MoveTo(1, row);
    // Stops after 79 characters, so no row reaches column 80 and the cursor doesn't wrap, not even
    // in row 25.
    for (int column = 1; column < 80; ++column) screen.Write("#");
  }
  // Lies outside the 40 by 10 window but inside the other two, so the cursor is clamped to 40, 10
  // there and stays at 70, 22 elsewhere.
  screen.MoveTo(70, 22);
  for (const TerminalSize size : {TerminalSize{40, 10}, TerminalSize{80, 24}, TerminalSize{79, 25}}) {
    Renderer renderer(ColourMode::TrueColour, true, size);
    PlayedTerminal terminal(size.Columns, size.Rows);
    terminal.Play(renderer.Render(screen));
    ExpectShows(terminal, screen);
    // Cells outside the window must not be sent at all: 400 glyphs for 40 by 10, 1920 for 80 by 24
    // and 1975 for 79 by 25.
    EXPECT_EQ(terminal.GlyphsWritten(), std::min(size.Columns, 80) * std::min(size.Rows, 25));
    EXPECT_EQ(terminal.CursorColumn(), std::min(70, size.Columns));
    EXPECT_EQ(terminal.CursorRow(), std::min(22, size.Rows));
  }
}

TEST(RendererTest, LargerTerminalKeepsTheScreenAtTheTopLeftAndClearsTheRest) {
  const ScreenModel screen = WrittenScreen();
  Renderer renderer(ColourMode::TrueColour, true, TerminalSize{100, 30});
  PlayedTerminal terminal(100, 30);
  // Puts text to the right of the screen's 80 columns, where no cell of the screen will overwrite
  // it. It can go away only through the clear of the first render.
  terminal.Play(std::string("\x1b[1;90H") + "old text");
  terminal.Play(renderer.Render(screen));
  ExpectShows(terminal, screen);
  EXPECT_EQ(terminal.At(90, 1).Glyph, " ");
}

// Colour 2 is used as a foreground in row 3 and as a background in row 4, while row 5 doesn't use
// it. No cell is edited before the second render, so the renderer has to compare the colours that
// come out and not just the characters and attributes.
TEST(RendererTest, PaletteChangeRepaintsOnlyTheCellsInThatColour) {
  ScreenModel screen;
  screen.SetCurrentAttr(0x02);
  screen.MoveTo(1, 3);
  screen.Write("green");
  screen.SetCurrentAttr(0x20);
  screen.MoveTo(1, 4);
  screen.Write("on green");
  screen.SetCurrentAttr(0x0E);
  screen.MoveTo(1, 5);
  screen.Write("yellow");
  Renderer renderer(ColourMode::TrueColour, true, TerminalSize{});
  PlayedTerminal terminal(80, 25);
  terminal.Play(renderer.Render(screen));

  screen.SetDacEntry(screen.PaletteRegister(2), Rgb6{0, 20, 0});
  // The terminal keeps a running count, so the second render is measured as a difference: 5 cells
  // of "green" and 8 of "on green".
  const int before = terminal.GlyphsWritten();
  terminal.Play(renderer.Render(screen));
  ExpectShows(terminal, screen);
  EXPECT_EQ(terminal.GlyphsWritten() - before, 5 + 8);
}

TEST(RendererTest, CursorVisibilityAndShapeAreSentOnlyWhenTheyChange) {
  ScreenModel screen;
  Renderer renderer(ColourMode::Ansi16, true, TerminalSize{});
  PlayedTerminal terminal(80, 25);
  terminal.Play(renderer.Render(screen));
  EXPECT_TRUE(terminal.CursorVisible());
  EXPECT_EQ(terminal.CursorShapeParameter(), 0);

  // A start line of 31 leaves no part of the cursor to show, which the renderer turns into a hide,
  // sent once.
  screen.SetCursorStartRegister(0x1F);
  EXPECT_EQ(renderer.Render(screen), "\x1b[?25l");
  EXPECT_EQ(renderer.Render(screen), "");

  screen.SetCursorStartRegister(0x01);
  screen.SetCursorEndRegister(0x08);
  screen.MoveTo(5, 7);
  EXPECT_EQ(renderer.Render(screen), "\x1b[7;5H\x1b[2 q\x1b[?25h");

  screen.SetCursorStartRegister(ScreenModel::DefaultCursorStart);
  screen.SetCursorEndRegister(ScreenModel::DefaultCursorEnd);
  // Position and visibility are unchanged, so the shape goes out alone, with 0 for the terminal's
  // default.
  EXPECT_EQ(renderer.Render(screen), "\x1b[0 q");
}

TEST(RendererTest, NoCursorShapeWhereTheTerminalDoesNotTakeIt) {
  ScreenModel screen;
  screen.SetCursorStartRegister(0x01);
  screen.SetCursorEndRegister(0x08);
  Renderer renderer(ColourMode::Ansi16, false, TerminalSize{});
  // The shape sequence ends in a space and a q. The screen is blank, so no text on it could match
  // by chance.
  EXPECT_EQ(renderer.Render(screen).find(" q"), std::string::npos);

  EXPECT_FALSE(TerminalTakesCursorShape("linux"));
  EXPECT_FALSE(TerminalTakesCursorShape("vt100"));
  // Null stands for an unset TERM and has to give false without being read.
  EXPECT_FALSE(TerminalTakesCursorShape(nullptr));
  EXPECT_TRUE(TerminalTakesCursorShape("xterm-256color"));
  EXPECT_TRUE(TerminalTakesCursorShape("tmux-256color"));
}

TEST(RendererTest, RedrawAndResizeRepaintTheWholeScreen) {
  const ScreenModel screen = WrittenScreen();
  Renderer renderer(ColourMode::TrueColour, true, TerminalSize{});
  // Redraw takes no screen and repeats the last one rendered, so before the first Render it has
  // nothing to send.
  EXPECT_EQ(renderer.Redraw(), "") << "nothing rendered yet";
  renderer.Render(screen);

  PlayedTerminal lost(80, 25);  // a terminal that forgot what it showed
  lost.Play(renderer.Redraw());
  ExpectShows(lost, screen);

  renderer.SetSize(TerminalSize{60, 20});
  PlayedTerminal narrow(60, 20);
  narrow.Play(renderer.Redraw());
  ExpectShows(narrow, screen);

  // The screen is the same as before, yet a Render after SetSize must repaint it in full, because
  // the new PlayedTerminal starts with nothing of it.
  renderer.SetSize(TerminalSize{});
  PlayedTerminal wide(80, 25);
  wide.Play(renderer.Render(screen));
  ExpectShows(wide, screen);
}

TEST(RendererTest, ManyRandomEditsStayInStepWithTheTerminal) {
  // The fixed seed lets a failing round be repeated with the same build.
  std::mt19937 random(20240611);
  // Covers a window of the screen's size, one larger by a single column and row, and one that cuts
  // off most of the screen.
  for (const TerminalSize size : {TerminalSize{80, 25}, TerminalSize{81, 26}, TerminalSize{33, 9}}) {
    ScreenModel screen;
    Renderer renderer(ColourMode::TrueColour, true, size);
    PlayedTerminal terminal(size.Columns, size.Rows);
    for (int round = 0; round < 60; ++round) {
      const int edits = static_cast<int>(random() % 40);
      for (int edit = 0; edit < edits; ++edit) {
        screen.SetCell(static_cast<int>(random() % 80) + 1, static_cast<int>(random() % 25) + 1,
                       Cell{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())});
      }
      // Recolours a random DAC entry in rounds 0, 7, 14 and so on, mixing colour changes with cell
      // edits.
      if (round % 7 == 0) screen.SetDacEntry(static_cast<std::uint8_t>(random() % 64), Rgb6{1, 2, 3});
      screen.MoveTo(static_cast<int>(random() % 80) + 1, static_cast<int>(random() % 25) + 1);
      terminal.Play(renderer.Render(screen));
      ExpectShows(terminal, screen);
      // Stops at the first bad round, since the terminal carries its state on and later rounds
      // would only repeat the failure.
      ASSERT_FALSE(testing::Test::HasFailure()) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// RenderSurface draws cells from a surface with its own number of rows and takes the cursor from
// the screen. Switching back to Render must not leave surface rows behind below row 25.
TEST(RendererTest, ASurfaceTallerThanTheScreenFillsTheWindowAndTheScreenComesBackWhole) {
  const ScreenModel screen;
  TallSurface surface(40);
  for (int row = 1; row <= 40; ++row) surface.At(1, row) = Cell{static_cast<std::uint8_t>('A' + row % 26), 0x1F};
  Renderer renderer(ColourMode::TrueColour, true, TerminalSize{80, 40});
  PlayedTerminal terminal(80, 40);
  terminal.Play(renderer.RenderSurface(screen, surface));
  // Rows 25 and 26 lie on both sides of the screen's bottom edge, and row 40 is the last of the
  // window.
  for (const int row : {1, 25, 26, 40})
    EXPECT_EQ(terminal.At(1, row).Glyph, std::string(1, static_cast<char>('A' + row % 26)));
  EXPECT_EQ(terminal.GlyphsWritten(), 80 * 40);

  // Only the changed cell, below the screen's rows.
  surface.At(2, 33) = Cell{'x', 0x07};
  // (its light grey anew: blanks went out in the foreground already in force)
  EXPECT_EQ(renderer.RenderSurface(screen, surface),
            "\x1b[33;2H\x1b[38;2;170;170;170mx\x1b[1;1H");  // the screen's cursor

  // The screen again: repainted, the rows below it cleared.
  const int clears = terminal.Clears();
  terminal.Play(renderer.Render(screen));
  EXPECT_EQ(terminal.Clears(), clears + 1);
  EXPECT_EQ(terminal.At(1, 33).Glyph, " ");
  EXPECT_EQ(terminal.At(1, 1).Glyph, " ");
}

}  // namespace
}  // namespace quill

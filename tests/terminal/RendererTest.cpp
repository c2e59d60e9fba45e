#include "terminal/Renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "screen/Cp437.h"

namespace quill {
namespace {

// A small terminal that plays the renderer's output: it knows exactly the
// sequences the renderer may send and fails on anything else, on a write
// past its last column (a wrap) and on a scroll.
class PlayedTerminal {
 public:
  struct Shown {
    char32_t Glyph = U' ';
    TerminalColour Foreground = 0;
    TerminalColour Background = 0;
    bool Blink = false;
  };

  PlayedTerminal(int columns, int rows)
      : columns_(columns), rows_(rows), cells_(static_cast<std::size_t>(columns * rows)) {}

  void Play(const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      const auto byte = static_cast<unsigned char>(bytes[at]);
      if (byte == 0x1B) {
        at = PlaySequence(bytes, at);
      } else {
        ASSERT_GE(byte, 0x20) << "raw control byte " << int{byte} << " at " << at;
        at = PlayGlyph(bytes, at);
      }
    }
  }

  const Shown& At(int column, int row) const {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
  }
  int CursorColumn() const { return column_; }
  int CursorRow() const { return row_; }
  bool CursorVisible() const { return cursorVisible_; }
  int CursorShapeParameter() const { return shape_; }
  int GlyphsWritten() const { return glyphsWritten_; }
  int Clears() const { return clears_; }

 private:
  std::size_t PlaySequence(const std::string& bytes, std::size_t at) {
    EXPECT_LT(at + 1, bytes.size());
    EXPECT_EQ(bytes[at + 1], '[') << "ESC not followed by [ at " << at;
    std::size_t end = at + 2;
    std::string parameters;
    while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';' ||
                                  bytes[end] == '?' || bytes[end] == ' ')) {
      parameters += bytes[end++];
    }
    if (end >= bytes.size()) {
      ADD_FAILURE() << "unterminated sequence at " << at;
      return bytes.size();
    }
    const char final = bytes[end];
    if (final == 'H') {
      int row = 1;
      int column = 1;
      if (!parameters.empty()) {
        EXPECT_EQ(std::sscanf(parameters.c_str(), "%d;%d", &row, &column), 2) << parameters;
      }
      EXPECT_TRUE(row >= 1 && row <= rows_ && column >= 1 && column <= columns_)
          << "cursor sent off the terminal: " << parameters;
      row_ = std::clamp(row, 1, rows_);
      column_ = std::clamp(column, 1, columns_);
      pendingWrap_ = false;
    } else if (final == 'J') {
      EXPECT_EQ(parameters, "2");
      ++clears_;
      for (Shown& cell : cells_) cell = Shown{U' ', style_.Foreground, style_.Background, false};
    } else if (final == 'm') {
      PlaySgr(parameters);
    } else if (final == 'l' || final == 'h') {
      EXPECT_EQ(parameters, "?25");
      cursorVisible_ = final == 'h';
    } else if (final == 'q') {
      EXPECT_TRUE(parameters == "0 " || parameters == "2 ") << parameters;
      shape_ = parameters[0] - '0';
    } else {
      ADD_FAILURE() << "unexpected sequence ending in " << final;
    }
    return end + 1;
  }

  void PlaySgr(const std::string& parameters) {
    std::vector<int> numbers;
    std::size_t from = 0;
    while (from <= parameters.size()) {
      const std::size_t semicolon = std::min(parameters.find(';', from), parameters.size());
      numbers.push_back(std::stoi(parameters.substr(from, semicolon - from)));
      from = semicolon + 1;
    }
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      const int n = numbers[i];
      if (n == 0) {
        style_ = Shown{};
      } else if (n == 5 || n == 25) {
        style_.Blink = n == 5;
      } else if ((n == 38 || n == 48) && i + 4 < numbers.size() && numbers[i + 1] == 2) {
        const auto rgb = static_cast<TerminalColour>(numbers[i + 2] << 16 | numbers[i + 3] << 8 | numbers[i + 4]);
        (n == 38 ? style_.Foreground : style_.Background) = rgb;
        i += 4;
      } else if ((n == 38 || n == 48) && i + 2 < numbers.size() && numbers[i + 1] == 5) {
        (n == 38 ? style_.Foreground : style_.Background) = static_cast<TerminalColour>(numbers[i + 2]);
        i += 2;
      } else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) {
        style_.Foreground = static_cast<TerminalColour>(n);
      } else if (n >= 40 && n <= 47) {
        style_.Background = static_cast<TerminalColour>(n);
      } else {
        ADD_FAILURE() << "unexpected SGR parameter " << n << " in " << parameters;
      }
    }
  }

  std::size_t PlayGlyph(const std::string& bytes, std::size_t at) {
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
    char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t part = 1; part < length; ++part) {
      codePoint = (codePoint << 6) | (static_cast<unsigned char>(bytes[at + part]) & 0x3F);
    }
    EXPECT_FALSE(codePoint == 0x7F || (codePoint >= 0x80 && codePoint < 0xA0))
        << "control code point " << static_cast<std::uint32_t>(codePoint);
    if (pendingWrap_) {
      ADD_FAILURE() << "write past the last column of row " << row_;
      column_ = 1;
      if (row_ == rows_)
        ADD_FAILURE() << "the terminal scrolled";
      else
        ++row_;
      pendingWrap_ = false;
    }
    cells_[static_cast<std::size_t>((row_ - 1) * columns_ + column_ - 1)] =
        Shown{codePoint, style_.Foreground, style_.Background, style_.Blink};
    ++glyphsWritten_;
    if (column_ == columns_)
      pendingWrap_ = true;
    else
      ++column_;
    return at + length;
  }

  int columns_;
  int rows_;
  std::vector<Shown> cells_;
  int column_ = 1;
  int row_ = 1;
  bool pendingWrap_ = false;
  Shown style_{};
  bool cursorVisible_ = true;
  int shape_ = -1;
  int glyphsWritten_ = 0;
  int clears_ = 0;
};

// The terminal shows every cell of the screen that fits, in its colours.
void ExpectShows(const PlayedTerminal& terminal, const ScreenModel& screen, TerminalSize size) {
  const TerminalColours colours(ColourMode::TrueColour);
  for (int row = 1; row <= std::min(size.Rows, ScreenModel::Rows); ++row) {
    for (int column = 1; column <= std::min(size.Columns, ScreenModel::Columns); ++column) {
      const Cell& cell = screen.CellAt(column, row);
      const CellStyle style = colours.StyleOf(screen, cell.Attr);
      const PlayedTerminal::Shown& shown = terminal.At(column, row);
      ASSERT_EQ(shown.Glyph, Cp437Glyph(cell.Glyph)) << column << "," << row;
      ASSERT_EQ(shown.Foreground, style.Foreground) << column << "," << row;
      ASSERT_EQ(shown.Background, style.Background) << column << "," << row;
      ASSERT_EQ(shown.Blink, style.Blink) << column << "," << row;
    }
  }
}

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
  Renderer renderer(ColourMode::TrueColour, true, TerminalSize{});
  PlayedTerminal terminal(80, 25);
  terminal.Play(renderer.Render(screen));
  ExpectShows(terminal, screen, TerminalSize{});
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

  screen.SetCell(40, 12, Cell{'X', 0x07});
  EXPECT_EQ(renderer.Render(screen), "\x1b[12;40HX\x1b[1;1H");
  EXPECT_EQ(renderer.Render(screen), "");
}

TEST(RendererTest, NeighbouringChangesNeedNoSecondMoveAndSameColoursNoSecondSgr) {
  ScreenModel screen;
  Renderer renderer(ColourMode::Xterm256, true, TerminalSize{});
  renderer.Render(screen);

  screen.SetCurrentAttr(0x1E);
  screen.MoveTo(10, 5);
  screen.Write("abc");
  screen.MoveTo(79, 5);
  screen.Write("yz");  // ends the row; the next cell is on row 6
  screen.Write("!");
  // Row 5 ends in the last column, where the terminal cursor is not relied
  // on, so row 6 gets its own move; the colours are sent once.
  EXPECT_EQ(renderer.Render(screen), "\x1b[5;10H\x1b[38;5;227;48;5;19mabc\x1b[5;79Hyz\x1b[6;1H!");
}

TEST(RendererTest, NoScreenByteReachesTheTerminalRaw) {
  ScreenModel screen;
  for (int byte = 0; byte < 256; ++byte) {
    screen.SetCell(byte % 80 + 1, byte / 80 + 1, Cell{static_cast<std::uint8_t>(byte), 0x07});
  }
  for (const ColourMode mode : {ColourMode::Ansi16, ColourMode::Xterm256, ColourMode::TrueColour}) {
    Renderer renderer(mode, true, TerminalSize{});
    const std::string out = renderer.Render(screen);
    // PlayedTerminal fails on any control byte other than the ESC of a
    // well-formed CSI, and on C1 or DEL code points.
    PlayedTerminal terminal(80, 25);
    terminal.Play(out);
    EXPECT_EQ(terminal.At(0x1B % 80 + 1, 1).Glyph, U'←');
    EXPECT_EQ(terminal.At(0x07 + 1, 1).Glyph, U'•');
    EXPECT_EQ(terminal.At(0x9B % 80 + 1, 2).Glyph, U'¢');
  }
}

TEST(RendererTest, SmallerTerminalGetsOnlyWhatFits) {
  ScreenModel screen;
  screen.SetCurrentAttr(0x4F);
  for (int row = 1; row <= 25; ++row) {
    screen.MoveTo(1, row);
    for (int column = 1; column < 80; ++column) screen.Write("#");
  }
  screen.MoveTo(70, 22);
  for (const TerminalSize size : {TerminalSize{40, 10}, TerminalSize{80, 24}, TerminalSize{79, 25}}) {
    Renderer renderer(ColourMode::TrueColour, true, size);
    PlayedTerminal terminal(size.Columns, size.Rows);
    terminal.Play(renderer.Render(screen));
    ExpectShows(terminal, screen, size);
    EXPECT_EQ(terminal.GlyphsWritten(), std::min(size.Columns, 80) * std::min(size.Rows, 25));
    EXPECT_EQ(terminal.CursorColumn(), std::min(70, size.Columns));
    EXPECT_EQ(terminal.CursorRow(), std::min(22, size.Rows));
  }
}

TEST(RendererTest, LargerTerminalKeepsTheScreenAtTheTopLeftAndClearsTheRest) {
  const ScreenModel screen = WrittenScreen();
  Renderer renderer(ColourMode::TrueColour, true, TerminalSize{100, 30});
  PlayedTerminal terminal(100, 30);
  terminal.Play(std::string("\x1b[1;90H") + "old text");
  terminal.Play(renderer.Render(screen));
  ExpectShows(terminal, screen, TerminalSize{100, 30});
  EXPECT_EQ(terminal.At(90, 1).Glyph, U' ');
}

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
  const int before = terminal.GlyphsWritten();
  terminal.Play(renderer.Render(screen));
  ExpectShows(terminal, screen, TerminalSize{});
  EXPECT_EQ(terminal.GlyphsWritten() - before, 5 + 8);
}

TEST(RendererTest, CursorVisibilityAndShapeAreSentOnlyWhenTheyChange) {
  ScreenModel screen;
  Renderer renderer(ColourMode::Ansi16, true, TerminalSize{});
  PlayedTerminal terminal(80, 25);
  terminal.Play(renderer.Render(screen));
  EXPECT_TRUE(terminal.CursorVisible());
  EXPECT_EQ(terminal.CursorShapeParameter(), 0);

  screen.SetCursorStartRegister(0x1F);
  EXPECT_EQ(renderer.Render(screen), "\x1b[?25l");
  EXPECT_EQ(renderer.Render(screen), "");

  screen.SetCursorStartRegister(0x01);
  screen.SetCursorEndRegister(0x08);
  screen.MoveTo(5, 7);
  EXPECT_EQ(renderer.Render(screen), "\x1b[7;5H\x1b[2 q\x1b[?25h");

  screen.SetCursorStartRegister(ScreenModel::DefaultCursorStart);
  screen.SetCursorEndRegister(ScreenModel::DefaultCursorEnd);
  EXPECT_EQ(renderer.Render(screen), "\x1b[0 q");
}

TEST(RendererTest, NoCursorShapeWhereTheTerminalDoesNotTakeIt) {
  ScreenModel screen;
  screen.SetCursorStartRegister(0x01);
  screen.SetCursorEndRegister(0x08);
  Renderer renderer(ColourMode::Ansi16, false, TerminalSize{});
  EXPECT_EQ(renderer.Render(screen).find(" q"), std::string::npos);

  EXPECT_FALSE(TerminalTakesCursorShape("linux"));
  EXPECT_FALSE(TerminalTakesCursorShape("vt100"));
  EXPECT_FALSE(TerminalTakesCursorShape(nullptr));
  EXPECT_TRUE(TerminalTakesCursorShape("xterm-256color"));
  EXPECT_TRUE(TerminalTakesCursorShape("tmux-256color"));
}

TEST(RendererTest, RedrawAndResizeRepaintTheWholeScreen) {
  const ScreenModel screen = WrittenScreen();
  Renderer renderer(ColourMode::TrueColour, true, TerminalSize{});
  EXPECT_EQ(renderer.Redraw(), "") << "nothing rendered yet";
  renderer.Render(screen);

  PlayedTerminal lost(80, 25);  // a terminal that forgot what it showed
  lost.Play(renderer.Redraw());
  ExpectShows(lost, screen, TerminalSize{});

  renderer.SetSize(TerminalSize{60, 20});
  PlayedTerminal narrow(60, 20);
  narrow.Play(renderer.Redraw());
  ExpectShows(narrow, screen, TerminalSize{60, 20});

  renderer.SetSize(TerminalSize{});
  PlayedTerminal wide(80, 25);
  wide.Play(renderer.Render(screen));
  ExpectShows(wide, screen, TerminalSize{});
}

TEST(RendererTest, ManyRandomEditsStayInStepWithTheTerminal) {
  std::mt19937 random(20240611);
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
      if (round % 7 == 0) screen.SetDacEntry(static_cast<std::uint8_t>(random() % 64), Rgb6{1, 2, 3});
      screen.MoveTo(static_cast<int>(random() % 80) + 1, static_cast<int>(random() % 25) + 1);
      terminal.Play(renderer.Render(screen));
      ExpectShows(terminal, screen, size);
      ASSERT_FALSE(testing::Test::HasFailure()) << "round " << round;
    }
  }
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

TEST(RendererTest, ASurfaceTallerThanTheScreenFillsTheWindowAndTheScreenComesBackWhole) {
  const ScreenModel screen;
  TallSurface surface(40);
  for (int row = 1; row <= 40; ++row) surface.At(1, row) = Cell{static_cast<std::uint8_t>('A' + row % 26), 0x1F};
  Renderer renderer(ColourMode::TrueColour, true, TerminalSize{80, 40});
  PlayedTerminal terminal(80, 40);
  terminal.Play(renderer.RenderSurface(screen, surface));
  for (const int row : {1, 25, 26, 40}) EXPECT_EQ(terminal.At(1, row).Glyph, static_cast<char32_t>('A' + row % 26));
  EXPECT_EQ(terminal.GlyphsWritten(), 80 * 40);

  // Only the changed cell, below the screen's rows.
  surface.At(2, 33) = Cell{'x', 0x07};
  EXPECT_EQ(renderer.RenderSurface(screen, surface), "\x1b[33;2Hx\x1b[1;1H");  // the screen's cursor

  // The screen again: repainted, the rows below it cleared.
  const int clears = terminal.Clears();
  terminal.Play(renderer.Render(screen));
  EXPECT_EQ(terminal.Clears(), clears + 1);
  EXPECT_EQ(terminal.At(1, 33).Glyph, U' ');
  EXPECT_EQ(terminal.At(1, 1).Glyph, U' ');
}

}  // namespace
}  // namespace quill

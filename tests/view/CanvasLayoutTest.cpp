/*
 * Lays out terminal text with LayOutCanvas or CanvasLayout and compares the canvas with what is
 * expected. Most tests are tables run by RunCases, which compares every row as text and chosen
 * cells by attribute. The tests of cursor reach, split input and row limits have loops of their
 * own, as they look at row counts or at the layout while it is being fed. Columns and rows count
 * from 1. In an attribute byte the low four bits are the foreground, the next three the
 * background, and the top bit blinks.
 */
#include "view/CanvasLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/CanvasText.h"

namespace quill {
namespace {

using namespace std::string_literals;
using test_support::CanvasRows;

// A cell to look at besides the row text. CanvasRows gives glyphs only, so a colour that goes
// wrong shows up here and nowhere else in a case.
struct CellCheck {
  int Column, Row;
  int Glyph;  // -1: not checked
  std::uint8_t Attr;
};

// Rows must match the canvas in number as well as in text. As blanks at the end are cut before the
// comparison, "" stands for a row that is there but blank, in whatever colours.
struct Case {
  const char* Name;
  std::string Input;
  std::vector<std::string> Rows;
  std::vector<CellCheck> Cells = {};
  LayoutOptions Options = {};
};

// A check that fails does not stop the loop, so one run reports every broken case, each under its
// name.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const Canvas canvas = LayOutCanvas(c.Input, c.Options);
    EXPECT_EQ(CanvasRows(canvas), c.Rows);
    for (const CellCheck& check : c.Cells) {
      const Cell cell = canvas.At(check.Column, check.Row);
      if (check.Glyph >= 0) {
        EXPECT_EQ(cell.Glyph, check.Glyph) << check.Column << "," << check.Row;
      }
      EXPECT_EQ(cell.Attr, check.Attr) << check.Column << "," << check.Row;
    }
  }
}

// A string of its own because a hex escape takes in all hex digits that follow: "\x1bA" would be
// read as the single number 0x1BA.
const std::string Esc = "\x1b";
// Exactly one full row. After it the cursor already stands in column 1 of the next row, so a line
// end that follows leaves an empty row.
const std::string Eighty(80, 'x');

// Tab stops are columns 9, 17 and so on: from column 8 a tab moves one place, from column 9 it
// moves eight. The glyph case needs the s suffix, as its third byte is 0 and would end a plain
// literal.
TEST(CanvasLayoutTest, TextAndTheControlBytesOfATerminal) {
  RunCases({
      {"plain text in light grey", "AB", {"AB"}, {{1, 1, 'A', 0x07}, {2, 1, 'B', 0x07}}},
      {"CR LF starts the next row", "ab\r\ncd", {"ab", "cd"}},
      {"LF alone starts the next row", "ab\ncd", {"ab", "cd"}},
      {"LF after text in column 80 adds one row", Eighty + "\nY", {Eighty, "", "Y"}},
      {"CR alone returns to column 1", "abc\rX", {"Xbc"}},
      {"BS steps back", "ab\bX", {"aX"}},
      {"BS stops at column 1", "\b\bX", {"X"}},
      {"BS does not go up a row", "x\r\n\bY", {"x", "Y"}},
      {"TAB to the next multiple of 8", "a\tb", {"a       b"}},
      {"TAB from column 8", "1234567\tX", {"1234567 X"}},
      {"TAB from column 9", "12345678\tX", {"12345678        X"}},
      {"TAB stops at column 80", std::string(78, '-') + "\t\tX", {std::string(78, '-') + " X"}},
      {"BEL is ignored",
       "a\x07"
       "b",
       {"ab"}},
      {"column 80 moves on at once", Eighty + "\r\nY", {Eighty, "", "Y"}},
      {"the 81st character wraps", Eighty + "Y", {Eighty, "Y"}},
      {"Ctrl-Z ends the file",
       "ab\x1a"
       "cd\r\nef",
       {"ab"}},
      {"other control bytes are glyphs", "\x01\x7f\x00\x0c"s, {"\x01\x7f\x00\x0c"s}},
      {"a lone ESC is a glyph",
       Esc + "A",
       {"\x1b"
        "A"}},
      {"trailing line ends add no rows", "a\r\n\r\n\r\n", {"a"}},
      {"an empty file is an empty canvas", "", {}},
  });
}

// SGR numbers red 1 and blue 4, the attribute byte the other way round: 1;31 gives red 4 plus
// light 8, 0x0C, and 44;33 gives 0x16. Swapping moves only the three colour bits, so 1;7;34 puts
// blue behind and leaves the light bit in front, 0x18. In 38;5;32 the 38 is skipped, 5 blinks and
// 32 is green, 0x82. The 32 semicolons of the last case make 31 the 33rd parameter.
TEST(CanvasLayoutTest, ColourSequences) {
  RunCases({
      {"bold is the light colour", Esc + "[1;31mA", {"A"}, {{1, 1, 'A', 0x0C}}},
      {"background and foreground", Esc + "[44;33mA", {"A"}, {{1, 1, 'A', 0x16}}},
      {"blink", Esc + "[5mA", {"A"}, {{1, 1, 'A', 0x87}}},
      {"0 resets", Esc + "[1;5;31;44m" + Esc + "[0mA", {"A"}, {{1, 1, 'A', 0x07}}},
      {"no parameter resets", Esc + "[1;31m" + Esc + "[mA", {"A"}, {{1, 1, 'A', 0x07}}},
      {"39 the default foreground", Esc + "[31;44m" + Esc + "[39mA", {"A"}, {{1, 1, 'A', 0x17}}},
      {"49 the default background", Esc + "[31;44m" + Esc + "[49mA", {"A"}, {{1, 1, 'A', 0x04}}},
      {"colours stay from row to row", Esc + "[32mA\r\nB", {"A", "B"}, {{1, 2, 'B', 0x02}}},
      {"7 swaps the colours", Esc + "[7mA", {"A"}, {{1, 1, 'A', 0x70}}},
      {"7 swaps after the other parameters", Esc + "[7;31mA", {"A"}, {{1, 1, 'A', 0x40}}},
      {"light stays with the foreground", Esc + "[1;7;34mA", {"A"}, {{1, 1, 'A', 0x18}}},
      {"other parameters are skipped one by one", Esc + "[38;5;32mA", {"A"}, {{1, 1, 'A', 0x82}}},
      {"an unknown parameter beside a colour", Esc + "[2;31;22mA", {"A"}, {{1, 1, 'A', 0x04}}},
      {"empty parameters reset", Esc + "[31;;1mA", {"A"}, {{1, 1, 'A', 0x0F}}},
      {"parameters past the sixteenth are dropped",
       Esc + "[" + std::string(16 * 2, ';') + "31mA",
       {"A"},
       {{1, 1, 'A', 0x07}}},
  });
}

// Only the cursor moves here, and the X shows where it landed. In the last case the row number has
// fourteen digits, too many for a 32-bit int, and must still end at the limit of four rows.
TEST(CanvasLayoutTest, CursorMovesCountRowsFromTheCanvasTop) {
  RunCases({
      {"H row and column", Esc + "[3;5HX", {"", "", "    X"}},
      {"f is the same", Esc + "[2;3fX", {"", "  X"}},
      {"H alone goes home", "abc" + Esc + "[HX", {"Xbc"}},
      {"0 counts as 1", "abc" + Esc + "[0;0HX", {"Xbc"}},
      {"rows from the top, not the last screen", "a\r\nb\r\nc" + Esc + "[1;1HZ", {"Z", "b", "c"}},
      {"column clamped to 80", Esc + "[2;200HX", {"", std::string(79, ' ') + "X"}},
      {"up", Esc + "[5;5H" + Esc + "[2AX", {"", "", "    X"}},
      {"up stops at row 1", Esc + "[2;2H" + Esc + "[9AX", {" X"}},
      {"down", "a" + Esc + "[2BX", {"a", "", " X"}},
      {"right, 0 as 1", Esc + "[10CX" + Esc + "[0CY", {"          X Y"}},
      {"left stops at column 1", "abcdef" + Esc + "[99DX", {"Xbcdef"}},
      {"save and restore", "ab" + Esc + "[s\r\ncd" + Esc + "[uX", {"abX", "cd"}},
      {"restore without a save goes home", "ab\r\ncd" + Esc + "[uX", {"Xb", "cd"}},
      {"a far row is clamped to the last row",
       Esc + "[99999999999999;1HX",
       {"", "", "", "X"},
       {},
       LayoutOptions{false, 4}},
  });
}

// Each row ends in CR LF, so the cursor is left on row count + 1, and that row counts as reached.
std::string Rows(int count) {
  std::string text;
  for (int row = 1; row <= count; ++row) text.append("r").append(std::to_string(row)).append("\r\n");
  return text;
}

// A move may go 24 rows below the lowest row that text or line ends have reached: 1 + 24 = 25 on
// an empty canvas, 31 + 24 = 55 after Rows(30). Without this bound a few bytes could ask for a
// huge canvas. Moves themselves do not raise the mark, so three in a row still end at 25. Clearing
// the screen sets it back, which is why the saved row 31 is restored as 25.
TEST(CanvasLayoutTest, ACursorMoveLandsAtMostAScreenBelowTheLowestRowReached) {
  struct MoveCase {
    const char* Name;
    std::string Input;
    int Row;  // where the X stands
  };
  const MoveCase cases[] = {
      {"a few bytes moving far down", Esc + "[999999999B X", 25},
      {"a far row on an empty canvas", Esc + "[999999999;1HX", 25},
      {"within the screen as before", Esc + "[20;1HX", 20},
      {"below the last line end", Rows(30) + Esc + "[99BX", 55},
      {"a far row below the last line end", Rows(30) + Esc + "[999;1HX", 55},
      {"line ends count as reached", std::string("a").append(40, '\n') + Esc + "[999;1HX", 65},
      {"moves do not add up", Esc + "[99B" + Esc + "[99B" + Esc + "[99BX", 25},
      {"a restored place stays", Rows(30) + Esc + "[s" + Esc + "[2J" + Esc + "[uX", 25},
      {"a cleared screen starts again", Rows(30) + Esc + "[2J" + Esc + "[99BX", 25},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const Canvas canvas = LayOutCanvas(c.Input);
    // Asserted, so that the next line does not read a row the canvas lacks.
    ASSERT_EQ(canvas.Rows(), c.Row);
    EXPECT_EQ(test_support::CanvasRowBytes(canvas, c.Row).back(), 'X');
  }
}

// A file arrives in blocks, so an escape sequence or an @ code may be split anywhere and the
// layout has to carry the half it has seen over to the next Write.
TEST(CanvasLayoutTest, PiecesOfAnySizeLayOutAsTheWhole) {
  const LayoutOptions pcb{true};
  const std::string inputs[] = {
      "ab@X1Fcd@CLS@ef@X0",
      "@@X2Eg@C@CLS",
      "x" + Esc +
          "[1;33my\r\n@X8Cz\x1a"
          "after",
      "@X1" + std::string(5, '@') + "CLS@!",
  };
  for (const std::string& input : inputs) {
    const Canvas whole = LayOutCanvas(input, pcb);
    // Both ends are included: at cut 0 the first piece is empty, at input.size() the last one.
    for (std::size_t cut = 0; cut <= input.size(); ++cut) {
      SCOPED_TRACE(input + " cut at " + std::to_string(cut));
      CanvasLayout layout(pcb);
      layout.Write(input.substr(0, cut));
      layout.Write("");
      layout.Write(input.substr(cut));
      // Until the end is known, the "@X0" that closes the first input could still become a colour
      // code; Finish settles that it is text.
      layout.Finish();
      ASSERT_EQ(CanvasRows(layout.Drawing()), CanvasRows(whole));
      // The row text holds no colours, so the start of row 1 is compared cell by cell as well.
      for (int column = 1; column <= 10; ++column) ASSERT_EQ(layout.Drawing().At(column, 1), whole.At(column, 1));
    }
  }
}

// After "abcdef" the cursor is in column 7 and [3D takes it to 4, so K clears from column 4 on and
// 1K clears columns 1 to 4. Cleared cells take the current colours, up to column 80. J blanks the
// rows below but keeps them, while 2J drops them all.
TEST(CanvasLayoutTest, EraseSequences) {
  RunCases({
      {"K to the end of the row", "abcdef" + Esc + "[3D" + Esc + "[K", {"abc"}},
      {"1K to the start, cursor included", "abcdef" + Esc + "[3D" + Esc + "[1K", {"    ef"}},
      {"2K the whole row", "abcdef\r\ngh" + Esc + "[1;3H" + Esc + "[2K", {"", "gh"}},
      {"K in the current colours", Esc + "[44m" + Esc + "[K", {""}, {{1, 1, ' ', 0x17}, {80, 1, ' ', 0x17}}},
      {"J to the end of the canvas", "a\r\nbb\r\nc" + Esc + "[2;2H" + Esc + "[J", {"a", "b", ""}},
      {"1J from the top", "a\r\nbb\r\nc" + Esc + "[2;1H" + Esc + "[1J", {"", " b", "c"}},
      {"2J clears the canvas and homes", "a\r\nb" + Esc + "[2JX", {"X"}},
  });
}

TEST(CanvasLayoutTest, SequencesWithoutEffectAndBrokenOnes) {
  RunCases({
      {"private mode", Esc + "[?25lA", {"A"}},
      {"intermediate byte", Esc + "[1 qA", {"A"}},
      {"unknown final", Esc + "[6nA", {"A"}},
      {"colon parameters", Esc + "[38:5:196mA", {"A"}, {{1, 1, 'A', 0x07}}},
      {"a line end breaks a sequence and acts", Esc + "[31\r\nA", {"", "A"}, {{1, 2, 'A', 0x07}}},
      {"an unfinished sequence at the end draws nothing", "A" + Esc + "[3", {"A"}},
      {"ESC inside a sequence starts a new one", Esc + "[3" + Esc + "[32mA", {"A"}, {{1, 1, 'A', 0x02}}},
  });
}

// The two hex digits are the attribute byte itself, so @X8C is 0x8C. SGR then works on that byte:
// 32 puts green, 2, in place of white's colour bits in 0x9F, and blink, background and light
// remain, 0x9A.
TEST(CanvasLayoutTest, PcbCodesWhenAsked) {
  const LayoutOptions pcb{true};
  RunCases({
      {"@X sets background and foreground", "@X1Fa", {"a"}, {{1, 1, 'a', 0x1F}}, pcb},
      {"high bits blink and light", "@X8Cb", {"b"}, {{1, 1, 'b', 0x8C}}, pcb},
      {"small hex letters", "@X0fc", {"c"}, {{1, 1, 'c', 0x0F}}, pcb},
      {"small x is text", "@x0Fd", {"@x0Fd"}, {}, pcb},
      {"not hex is text", "@XZZe", {"@XZZe"}, {}, pcb},
      {"cut short at the end is text", "@X0", {"@X0"}, {}, pcb},
      {"@CLS@ clears the canvas", "ab\r\ncd@CLS@e", {"e"}, {}, pcb},
      {"SGR changes the foreground only", "@X9F" + Esc + "[32mA", {"A"}, {{1, 1, 'A', 0x9A}}, pcb},
      {"without pcb the codes are text", "@X1Fa@CLS@", {"@X1Fa@CLS@"}, {{1, 1, '@', 0x07}}},
  });
}

// Only a character with no row to go to truncates; a line end after the last row does not. Ended
// turns true together with Truncated, without a call to Finish.
TEST(CanvasLayoutTest, StopsAtTheRowLimitWithANotice) {
  struct LimitCase {
    const char* Name;
    std::string Input;
    int Rows;
    bool Truncated;
  };
  const LimitCase cases[] = {
      {"fits", "a\r\nb\r\nc", 3, false},
      {"a line end after the last row is no loss", "a\r\nb\r\nc\r\n", 3, false},
      {"text past the last row", "a\r\nb\r\nc\r\nd", 3, true},
      {"wrap past the last row", "a\r\nb\r\n" + Eighty + "d", 3, true},
      {"a cursor move down is clamped, not cut", Esc + "[99B" + "X", 3, false},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.Name);
    CanvasLayout layout(LayoutOptions{false, 3});
    layout.Write(c.Input);
    EXPECT_EQ(layout.Drawing().Rows(), c.Rows);
    EXPECT_EQ(layout.Drawing().Truncated(), c.Truncated);
    EXPECT_EQ(layout.Ended(), c.Truncated);
  }
}

TEST(CanvasLayoutTest, TheDefaultCanvasHoldsAMillionRows) {
  // LF alone already goes to column 1 of the next row, so the CR after it changes nothing.
  std::string input;
  for (int row = 0; row < 1'000'000; ++row) input += "x\n\r";
  {
    // The inner block frees this canvas before the second one of a million rows is built.
    const Canvas full = LayOutCanvas(input);
    EXPECT_EQ(full.Rows(), 1'000'000);
    EXPECT_FALSE(full.Truncated());
  }
  const Canvas over = LayOutCanvas(input + "y");
  EXPECT_EQ(over.Rows(), 1'000'000);
  EXPECT_TRUE(over.Truncated());
}

}  // namespace
}  // namespace quill

/*
 * Checks how ConsoleCellWriter turns a ScreenModel into the least that a console must be told.
 * Plan compares the screen with what the previous Plan left and returns runs of cells, a colour
 * table and a cursor, the last two only if they changed. The runs carry positions alone, so the
 * tests read the cells from the writer after the Plan that filled them. Past the first test, each
 * one spends a first Plan on the baseline and looks at a later one.
 */
#include "terminal/windowsconsole/ConsoleCellWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace quill {
namespace {

// Takes the screen's 1-based place and finds it in the row-by-row buffer: column 80, row 25 is 24
// * 80 + 79 = 1999, the last cell.
const ConsoleCell& CellAt(const ConsoleCellWriter& writer, int column, int row) {
  return writer.Cells()[static_cast<std::size_t>((row - 1) * ScreenModel::Columns + column - 1)];
}

TEST(ConsoleCellWriterTest, FirstPlanWritesEveryRowTheColoursAndTheCursor) {
  ScreenModel screen;
  ConsoleCellWriter writer;
  const ConsoleFrame frame = writer.Plan(screen);
  ASSERT_EQ(frame.Runs.size(), static_cast<std::size_t>(ScreenModel::Rows));
  for (int row = 0; row < ScreenModel::Rows; ++row) {
    EXPECT_EQ(frame.Runs[static_cast<std::size_t>(row)], (CellRun{row, 0, ScreenModel::Columns - 1}));
  }
  // An assertion that stops the test, because the table is dereferenced below.
  ASSERT_TRUE(frame.Colours);
  // 0x00BBGGRR: black, blue, brown, light grey, yellow, white of the VGA text palette.
  EXPECT_EQ((*frame.Colours)[0], 0x000000u);
  EXPECT_EQ((*frame.Colours)[1], 0xAA0000u);
  EXPECT_EQ((*frame.Colours)[6], 0x0055AAu);
  EXPECT_EQ((*frame.Colours)[7], 0xAAAAAAu);
  EXPECT_EQ((*frame.Colours)[14], 0x55FFFFu);
  EXPECT_EQ((*frame.Colours)[15], 0xFFFFFFu);
  EXPECT_EQ(frame.Cursor, (ConsoleCursor{0, 0, true, 25}));
  EXPECT_EQ(CellAt(writer, 80, 25), (ConsoleCell{u' ', 7}));
}

TEST(ConsoleCellWriterTest, NothingChangedWritesNothing) {
  ScreenModel screen;
  ConsoleCellWriter writer;
  writer.Plan(screen);
  const ConsoleFrame frame = writer.Plan(screen);
  EXPECT_TRUE(frame.Runs.empty());
  EXPECT_FALSE(frame.Colours);
  EXPECT_FALSE(frame.Cursor);
}

TEST(ConsoleCellWriterTest, ChangedCellsGiveOneRunPerRowFromTheFirstToTheLastChange) {
  ScreenModel screen;
  ConsoleCellWriter writer;
  writer.Plan(screen);
  screen.SetCell(10, 5, Cell{0x01, 0x1E});
  screen.SetCell(20, 5, Cell{0xB0, 0x8C});  // blinking light red
  screen.SetCell(1, 7, Cell{0xF0, 0x70});
  screen.SetCell(80, 7, Cell{'A', 0xFF});
  // Setting a cell does not mark it as changed; its content is compared, so an equal value costs
  // no write.
  screen.SetCell(30, 9, Cell{' ', 7});  // as it was: no run
  const ConsoleFrame frame = writer.Plan(screen);
  // A run is row, first and last column, counted from 0 with the last one included: columns 10 and
  // 20 of row 5 give {4, 9, 19}.
  EXPECT_EQ(frame.Runs, (std::vector<CellRun>{{4, 9, 19}, {6, 0, 79}}));
  EXPECT_FALSE(frame.Colours);
  EXPECT_FALSE(frame.Cursor);
  // Glyphs as UTF-16, the control bytes' included; blink dropped.
  EXPECT_EQ(CellAt(writer, 10, 5), (ConsoleCell{u'\u263A', 0x1E}));
  EXPECT_EQ(CellAt(writer, 20, 5), (ConsoleCell{u'\u2591', 0x0C}));
  EXPECT_EQ(CellAt(writer, 1, 7), (ConsoleCell{u'\u2261', 0x70}));
  // Bit 7 of the attribute is blink, so FFh becomes 7Fh, white on light grey.
  EXPECT_EQ(CellAt(writer, 80, 7), (ConsoleCell{u'A', 0x7F}));
  // This cell did not change but lies inside the run, so it is written too and must hold its right
  // content.
  EXPECT_EQ(CellAt(writer, 15, 5), (ConsoleCell{u' ', 7}));
}

TEST(ConsoleCellWriterTest, PaletteFadeChangesOnlyTheColourTable) {
  ScreenModel screen;
  ConsoleCellWriter writer;
  writer.Plan(screen);
  // Text colour 14 shows DAC entry 62 (3Eh) through the attribute controller.
  screen.SetDacEntry(screen.PaletteRegister(14), Rgb6{21, 0, 63});
  const ConsoleFrame frame = writer.Plan(screen);
  EXPECT_TRUE(frame.Runs.empty());
  ASSERT_TRUE(frame.Colours);
  // The 6-bit levels are widened to 8 bits, 21 to 55h and 63 to FFh, and red goes into the lowest
  // byte.
  EXPECT_EQ((*frame.Colours)[14], 0xFF0055u);
  EXPECT_EQ((*frame.Colours)[1], 0xAA0000u);
  EXPECT_FALSE(writer.Plan(screen).Colours);
}

TEST(ConsoleCellWriterTest, CursorPlaceAndShapeFollowTheScreen) {
  ScreenModel screen;
  ConsoleCellWriter writer;
  writer.Plan(screen);
  screen.MoveTo(12, 3);
  EXPECT_EQ(writer.Plan(screen).Cursor, (ConsoleCursor{11, 2, true, 25}));
  screen.SetCursorStartRegister(0x01);  // the editing shape, lines 1 to 8
  screen.SetCursorEndRegister(0x08);
  EXPECT_EQ(writer.Plan(screen).Cursor, (ConsoleCursor{11, 2, true, 50}));
  screen.SetCursorStartRegister(0x1F);  // below the cell: hidden
  // The place is still reported for a hidden cursor, and its size falls back from 50 to 25.
  EXPECT_EQ(writer.Plan(screen).Cursor, (ConsoleCursor{11, 2, false, 25}));
}

TEST(ConsoleCellWriterTest, InvalidateWritesEverythingAgain) {
  ScreenModel screen;
  ConsoleCellWriter writer;
  writer.Plan(screen);
  writer.Invalidate();
  const ConsoleFrame frame = writer.Plan(screen);
  EXPECT_EQ(frame.Runs.size(), static_cast<std::size_t>(ScreenModel::Rows));
  EXPECT_TRUE(frame.Colours);
  EXPECT_TRUE(frame.Cursor);
}

}  // namespace
}  // namespace quill

/*
 * Works out the smallest update it can describe as one run per row, plus palette and cursor, by
 * comparing the wanted screen with a copy of what was planned last. Plan updates that copy as it
 * goes, so the caller must carry out each frame or call Invalidate.
 */
#include "terminal/windowsconsole/ConsoleCellWriter.h"

#include "screen/Cp437.h"
#include "screen/TextColours.h"
#include "terminal/TerminalColours.h"

namespace quill {

namespace {

constexpr int DefaultCursorPercent = 25;
constexpr int BlockCursorPercent = 50;

}  // namespace

ConsoleCell ConsoleCellOf(Cell cell, bool blinkOff) {
  // In the off phase the foreground takes the background's colour: 0x9E loses its blink bit to
  // become 0x1E, then turns into 0x11, blue on blue.
  auto attr = static_cast<std::uint8_t>(cell.Attr & ~TextColour::Blink);
  if (blinkOff && (cell.Attr & TextColour::Blink) != 0)
    attr = static_cast<std::uint8_t>((attr & TextColour::BackgroundBits) | (attr >> 4));
  return ConsoleCell{static_cast<char16_t>(Cp437Glyph(cell.Glyph)), attr};
}

ConsoleColourTable ConsoleColoursOf(const ScreenModel& screen) {
  ConsoleColourTable table{};
  for (std::uint8_t colour = 0; colour < table.size(); ++colour) {
    const Rgb8 rgb = ScaleToRgb8(screen.TextColour(colour));
    // Red goes in the low byte, so pure red is 0x0000FF.
    table[colour] = (std::uint32_t{rgb.Blue} << 16) | (std::uint32_t{rgb.Green} << 8) | rgb.Red;
  }
  return table;
}

ConsoleCursor ConsoleCursorOf(const ScreenModel& screen) {
  const CursorLook look = screen.CursorShape();
  // The model counts columns and rows from 1, the console from 0.
  return ConsoleCursor{screen.CursorColumn() - 1, screen.CursorRow() - 1, look != CursorLook::Hidden,
                       look == CursorLook::Block ? BlockCursorPercent : DefaultCursorPercent};
}

ConsoleFrame ConsoleCellWriter::Plan(const ScreenModel& screen) {
  ConsoleFrame frame;
  const ConsoleColourTable colours = ConsoleColoursOf(screen);
  if (!valid_ || colours != colours_) frame.Colours = colours;
  colours_ = colours;

  blinks_ = false;
  for (int row = 0; row < ScreenModel::Rows; ++row) {
    std::optional<CellRun> run;
    for (int column = 0; column < ScreenModel::Columns; ++column) {
      const Cell cell = screen.CellAt(column + 1, row + 1);
      // Noted before unchanged cells are skipped, so Blinks covers the whole screen.
      blinks_ = blinks_ || (cell.Attr & TextColour::Blink) != 0;
      const ConsoleCell wanted = ConsoleCellOf(cell, blinkOff_);
      ConsoleCell& shown = cells_[static_cast<std::size_t>(row * ScreenModel::Columns + column)];
      if (valid_ && shown == wanted) continue;
      shown = wanted;
      if (!run) run = CellRun{row, column, column};
      // A run stretches over unchanged cells: changes in columns 3 and 10 give one run 3..10, and
      // the cells between are rewritten from the copy.
      run->Last = column;
    }
    if (run) frame.Runs.push_back(*run);
  }

  const ConsoleCursor cursor = ConsoleCursorOf(screen);
  if (!valid_ || cursor != cursor_) frame.Cursor = cursor;
  cursor_ = cursor;
  valid_ = true;
  return frame;
}

}  // namespace quill

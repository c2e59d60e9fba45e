#pragma once
// The cells path of the Windows console: what to write so that the console
// shows the emulated screen, worked out without calling the console. Cells
// go as UTF-16 glyphs (the console's own CP437 table shows the control
// bytes as controls) with the PC attribute, whose colour bits the console
// reads the same way. Blink has no console form: the blink bit is dropped
// (leaving the dark background the PC shows) and the front end toggles the
// blinking cells' foreground on a timer, as the adapter does, between
// their colour and their background's. The palette, fades included, goes
// into the console's 16-entry colour table.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/WindowsConsole.h"
#include "screen/ScreenModel.h"

namespace quill {

// Columns first..last (0-based, inclusive) of one row, as a write region.
struct CellRun {
  int Row = 0;
  int First = 0;
  int Last = 0;
  friend constexpr bool operator==(const CellRun&, const CellRun&) = default;
};

using ConsoleCellArray = std::array<ConsoleCell, ScreenModel::Columns * ScreenModel::Rows>;

struct ConsoleFrame {
  std::optional<ConsoleColourTable> Colours;  // only when it changed
  std::vector<CellRun> Runs;                  // rows in order, changed cells only
  std::optional<ConsoleCursor> Cursor;        // only when it changed
};

// In the blink's off phase a blinking cell shows its background only.
ConsoleCell ConsoleCellOf(Cell cell, bool blinkOff = false);
ConsoleColourTable ConsoleColoursOf(const ScreenModel& screen);
ConsoleCursor ConsoleCursorOf(const ScreenModel& screen);

class ConsoleCellWriter {
 public:
  // What to write to go from what the console shows to this screen; the
  // first call, and the first after Invalidate, writes everything.
  ConsoleFrame Plan(const ScreenModel& screen);
  // The cells the runs of the last plan take their contents from.
  const ConsoleCellArray& Cells() const { return cells_; }
  // The console lost what it showed (a resize, another program).
  void Invalidate() { valid_ = false; }
  // The phase the next plan shows blinking cells in.
  void SetBlinkOff(bool off) { blinkOff_ = off; }
  // The last planned screen has a blinking cell.
  bool Blinks() const { return blinks_; }

 private:
  ConsoleCellArray cells_{};
  ConsoleColourTable colours_{};
  ConsoleCursor cursor_{};
  bool valid_ = false;
  bool blinkOff_ = false;
  bool blinks_ = false;
};

}  // namespace quill

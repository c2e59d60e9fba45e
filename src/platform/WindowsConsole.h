#pragma once
// The Windows console window this process runs in, as the front end sees
// it: key events, cells, the colour table, the cursor and the VT byte
// stream, with no Windows type in sight. The front end's logic is tested
// against a scripted console; OpenWindowsConsole gives the real one.

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "platform/Result.h"

namespace quill {

// What a KEY_EVENT_RECORD says.
struct ConsoleKeyEvent {
  bool KeyDown = true;
  std::uint16_t VirtualKeyCode = 0;
  std::uint16_t VirtualScanCode = 0;
  char16_t Character = 0;  // UTF-16 unit; 0 when the key yields none
  std::uint32_t ControlKeyState = 0;
};

// A character cell as WriteConsoleOutputW takes it.
struct ConsoleCell {
  char16_t Glyph = u' ';
  std::uint16_t Attributes = 7;
  friend constexpr bool operator==(const ConsoleCell&, const ConsoleCell&) = default;
};

// The console's colour table entries, 0x00BBGGRR.
using ConsoleColourTable = std::array<std::uint32_t, 16>;

struct ConsoleCursor {
  int Column = 0;  // 0-based
  int Row = 0;
  bool Visible = true;
  int SizePercent = 25;  // the part of the cell it fills, from the bottom
  friend constexpr bool operator==(const ConsoleCursor&, const ConsoleCursor&) = default;
};

// The part of the console's buffer its window shows, in cells.
struct ConsoleWindowSize {
  int Columns = 80;
  int Rows = 25;
  friend constexpr bool operator==(const ConsoleWindowSize&, const ConsoleWindowSize&) = default;
};

struct ConsoleInput {
  enum class Kind { Key, Resize };
  Kind What = Kind::Key;
  ConsoleKeyEvent Key{};
  int Repeat = 1;  // how many presses the key event stands for
};

class WindowsConsole {
 public:
  virtual ~WindowsConsole() = default;

  // Asks for VT processing and reads the mode back: true when it held.
  virtual bool EnableVtProcessing() = 0;
  // Turns it off again (the cells path writes no escape byte anyway).
  virtual void DisableVtProcessing() = 0;
  // Writes ESC [ m and tells whether the cursor moved, which it does where
  // the bytes were taken as text; the cursor goes back.
  virtual bool EscapeMovesCursor() = 0;

  virtual ConsoleWindowSize WindowSize() = 0;
  virtual Status WriteBytes(std::string_view bytes) = 0;  // UTF-8, the VT path
  virtual void WriteCells(int row, int firstColumn, std::span<const ConsoleCell> cells) = 0;
  virtual void SetColourTable(const ConsoleColourTable& colours) = 0;
  virtual void SetCursor(const ConsoleCursor& cursor) = 0;
  virtual void Beep() = 0;

  // The next input, waiting up to timeout (forever without one); nothing
  // when the time ran out, for an event of no interest, or when the
  // control handler woke the wait (SignalWatch then has the signal).
  virtual std::optional<ConsoleInput> ReadInput(std::optional<std::chrono::milliseconds> timeout) = 0;
  virtual void DiscardInput() = 0;
  // Puts modes, code pages, cursor and colour table back as they were;
  // only the first call acts (the destructor calls it too).
  virtual void Restore() = 0;
};

// Standard output is a console window (not a file, a pipe or NUL).
bool OutputIsConsole();

// The console of this process, its modes taken for the run. Nothing where
// there is no console.
std::unique_ptr<WindowsConsole> OpenWindowsConsole();

}  // namespace quill

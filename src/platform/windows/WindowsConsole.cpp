/*
 * Drives a Windows console directly: it saves the console's modes, code pages, cursor and colours,
 * sets its own, and puts the saved ones back at the end. Output goes either as bytes, for VT
 * sequences, or as cells and cursor moves placed relative to the window's top left corner. Input
 * records are turned into key and resize events, and a resize also updates that corner, so later
 * drawing follows the window. Restoring closes both handles, so it has to be the last use of the
 * object.
 */
#include "platform/WindowsConsole.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>

#include "platform/WriteAll.h"
#include "platform/windows/ConsoleControl.h"

namespace quill {

namespace {

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
constexpr DWORD ENABLE_VIRTUAL_TERMINAL_PROCESSING = 0x0004;
#endif
#ifndef DISABLE_NEWLINE_AUTO_RETURN
constexpr DWORD DISABLE_NEWLINE_AUTO_RETURN = 0x0008;
#endif
constexpr UINT Utf8CodePage = 65001;

// The names CONIN$ and CONOUT$ reach the console even when the standard streams are redirected.
// Both rights are asked for because the output side is queried as well as written.
HANDLE OpenConsoleFile(const wchar_t* name) {
  return ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       0, nullptr);
}

// Owns both handles from construction on.
class Win32Console final : public WindowsConsole {
 public:
  Win32Console(HANDLE input, HANDLE output) : input_(input), output_(output) {
    ::GetConsoleMode(input_, &savedInputMode_);
    ::GetConsoleMode(output_, &savedOutputMode_);
    savedInputCodePage_ = ::GetConsoleCP();
    savedOutputCodePage_ = ::GetConsoleOutputCP();
    ::GetConsoleCursorInfo(output_, &savedCursor_);
    // The call fails unless cbSize is filled in first.
    savedBuffer_.cbSize = sizeof savedBuffer_;
    haveBuffer_ = ::GetConsoleScreenBufferInfoEx(output_, &savedBuffer_) != 0;
    // The first look sets the origin and the baseline against which later size events are
    // compared.
    TakeOrigin();
    // Keys as events with nothing done to them: no line editing, no echo,
    // Ctrl-C as a key where the console delivers it so; size changes too.
    ::SetConsoleMode(input_, ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS);
    ::SetConsoleMode(output_, ENABLE_PROCESSED_OUTPUT);
  }
  ~Win32Console() override { Restore(); }
  Win32Console(const Win32Console&) = delete;
  Win32Console& operator=(const Win32Console&) = delete;

  // Tries the mode and reads it back, so VT processing counts as on only if the flag has really
  // stayed set. The output code page changes to UTF-8 only after that; on failure it stays as it
  // was.
  bool EnableVtProcessing() override {
    const DWORD wanted = ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING | DISABLE_NEWLINE_AUTO_RETURN;
    DWORD mode = 0;
    if (!::SetConsoleMode(output_, wanted) || !::GetConsoleMode(output_, &mode)) return false;
    if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) == 0) return false;
    ::SetConsoleOutputCP(Utf8CodePage);
    return true;
  }

  // Returns to the output mode the constructor set, not the one saved from before the program, and
  // to the saved output code page.
  void DisableVtProcessing() override {
    ::SetConsoleMode(output_, ENABLE_PROCESSED_OUTPUT);
    ::SetConsoleOutputCP(savedOutputCodePage_);
  }

  // Tells whether escape sequences are shown as text. The one written only resets attributes, so a
  // console that understands it leaves the cursor in place, while one that prints its characters
  // moves it. The cursor is put back either way.
  bool EscapeMovesCursor() override {
    CONSOLE_SCREEN_BUFFER_INFO before{};
    CONSOLE_SCREEN_BUFFER_INFO after{};
    ::GetConsoleScreenBufferInfo(output_, &before);
    DWORD written = 0;
    ::WriteConsoleA(output_, "\x1b[m", 3, &written, nullptr);
    ::GetConsoleScreenBufferInfo(output_, &after);
    ::SetConsoleCursorPosition(output_, before.dwCursorPosition);
    return after.dwCursorPosition.X != before.dwCursorPosition.X ||
           after.dwCursorPosition.Y != before.dwCursorPosition.Y;
  }

  ConsoleWindowSize WindowSize() override {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(output_, &info)) return {};
    // The window's edges are inclusive: Left 0 and Right 79 make 80 columns.
    return ConsoleWindowSize{info.srWindow.Right - info.srWindow.Left + 1,
                             info.srWindow.Bottom - info.srWindow.Top + 1};
  }

  Status WriteBytes(std::string_view bytes) override {
    if (const std::error_code error = WriteAll(output_, bytes)) return Error{"cannot write the console", {}, error};
    return {};
  }

  // Writes one row of cells without moving the cursor. Row and column count from 0 at the window's
  // corner.
  void WriteCells(int row, int firstColumn, std::span<const ConsoleCell> cells) override {
    std::vector<CHAR_INFO> line(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
      line[i].Char.UnicodeChar = static_cast<WCHAR>(cells[i].Glyph);
      line[i].Attributes = cells[i].Attributes;
    }
    const SHORT left = static_cast<SHORT>(origin_.X + firstColumn);
    const SHORT top = static_cast<SHORT>(origin_.Y + row);
    // The right edge is inclusive too: five cells from column 10, with the origin at 0, fill 10 to
    // 14.
    SMALL_RECT region{left, top, static_cast<SHORT>(left + static_cast<SHORT>(cells.size()) - 1), top};
    ::WriteConsoleOutputW(output_, line.data(), COORD{static_cast<SHORT>(cells.size()), 1}, COORD{0, 0}, &region);
  }

  void SetColourTable(const ConsoleColourTable& colours) override {
    CONSOLE_SCREEN_BUFFER_INFOEX info{};
    info.cbSize = sizeof info;
    // The set call takes the whole structure, so the current state is read first and only the
    // colours in it are replaced.
    if (!::GetConsoleScreenBufferInfoEx(output_, &info)) return;
    // Setting the table is a change of the buffer, and a console may send
    // a size change for it (wine does, every time): only a real change of
    // colours is made, or each repaint after a size change asks for another.
    if (std::equal(colours.begin(), colours.end(), std::begin(info.ColorTable))) return;
    for (std::size_t i = 0; i < colours.size(); ++i) info.ColorTable[i] = colours[i];
    // The window read back is one cell smaller than the one to set.
    ++info.srWindow.Right;
    ++info.srWindow.Bottom;
    ::SetConsoleScreenBufferInfoEx(output_, &info);
    // Tells Restore that there is a colour table to put back.
    coloursChanged_ = true;
  }

  void SetCursor(const ConsoleCursor& cursor) override {
    ::SetConsoleCursorPosition(output_, COORD{static_cast<SHORT>(origin_.X + cursor.Column),
                                              static_cast<SHORT>(origin_.Y + cursor.Row)});
    const CONSOLE_CURSOR_INFO info{static_cast<DWORD>(cursor.SizePercent), cursor.Visible ? TRUE : FALSE};
    ::SetConsoleCursorInfo(output_, &info);
  }

  void Beep() override {
    DWORD written = 0;
    ::WriteConsoleW(output_, L"\a", 1, &written, nullptr);
  }

  // Takes at most one record from the queue. An empty result means a timeout, a console control
  // event, a failed call or a record of no interest, so it can come well before the timeout has
  // passed.
  std::optional<ConsoleInput> ReadInput(std::optional<std::chrono::milliseconds> timeout) override {
    // Input stands first because the wait reports the lowest signalled index: with both ready, the
    // key is read before the control event is noticed.
    const std::array<HANDLE, 2> handles{input_, ConsoleControlEvent()};
    const DWORD waitMs = timeout ? static_cast<DWORD>(timeout->count()) : INFINITE;
    // A null handle would make the whole wait fail, so without a control event only the input is
    // waited for.
    const DWORD count = handles[1] != nullptr ? 2 : 1;
    if (::WaitForMultipleObjects(count, handles.data(), FALSE, waitMs) != WAIT_OBJECT_0) return std::nullopt;
    INPUT_RECORD record{};
    DWORD got = 0;
    if (!::ReadConsoleInputW(input_, &record, 1, &got) || got == 0) return std::nullopt;
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      // Only a buffer or window that really changed moves what is shown.
      if (!TakeOrigin()) return std::nullopt;
      return ConsoleInput{ConsoleInput::Kind::Resize};
    }
    if (record.EventType != KEY_EVENT) return std::nullopt;
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    // Key releases are delivered as well, marked by the first field. A repeat count of 0 is passed
    // on as 1, so that the key isn't lost.
    return ConsoleInput{ConsoleInput::Kind::Key,
                        ConsoleKeyEvent{key.bKeyDown != 0, key.wVirtualKeyCode, key.wVirtualScanCode,
                                        static_cast<char16_t>(key.uChar.UnicodeChar), key.dwControlKeyState},
                        key.wRepeatCount == 0 ? 1 : key.wRepeatCount};
  }

  void DiscardInput() override { ::FlushConsoleInputBuffer(input_); }

  void Restore() override {
    // The destructor calls this again after an explicit call; the flag keeps the handles from
    // being closed twice.
    if (restored_) return;
    restored_ = true;
    if (coloursChanged_ && haveBuffer_) {
      // The present state is read again instead of setting savedBuffer_ whole, so that only the
      // colours go back and a size the user has changed meanwhile stays.
      CONSOLE_SCREEN_BUFFER_INFOEX info{};
      info.cbSize = sizeof info;
      if (::GetConsoleScreenBufferInfoEx(output_, &info)) {
        for (std::size_t i = 0; i < 16; ++i) info.ColorTable[i] = savedBuffer_.ColorTable[i];
        ++info.srWindow.Right;
        ++info.srWindow.Bottom;
        ::SetConsoleScreenBufferInfoEx(output_, &info);
      }
    }
    ::SetConsoleCursorInfo(output_, &savedCursor_);
    ::SetConsoleMode(input_, savedInputMode_);
    ::SetConsoleMode(output_, savedOutputMode_);
    ::SetConsoleCP(savedInputCodePage_);
    ::SetConsoleOutputCP(savedOutputCodePage_);
    ::CloseHandle(input_);
    ::CloseHandle(output_);
  }

 private:
  // The emulated screen sits at the top left of the console's window.
  // True when the window or the buffer is not what it was at the last look.
  bool TakeOrigin() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    // When the query fails, the old origin stays and a change is reported, so a size event still
    // leads to a resize.
    if (!::GetConsoleScreenBufferInfo(output_, &info)) return true;
    const SMALL_RECT& window = info.srWindow;
    // Compared before the new values overwrite the old ones. The buffer's size counts as well as
    // the window's position and size.
    const bool changed = window.Left != window_.Left || window.Top != window_.Top || window.Right != window_.Right ||
                         window.Bottom != window_.Bottom || info.dwSize.X != buffer_.X || info.dwSize.Y != buffer_.Y;
    window_ = window;
    buffer_ = info.dwSize;
    origin_ = COORD{window.Left, window.Top};
    return changed;
  }

  HANDLE input_;
  HANDLE output_;
  DWORD savedInputMode_ = 0;
  DWORD savedOutputMode_ = 0;
  UINT savedInputCodePage_ = 0;
  UINT savedOutputCodePage_ = 0;
  CONSOLE_CURSOR_INFO savedCursor_{};
  CONSOLE_SCREEN_BUFFER_INFOEX savedBuffer_{};
  // savedBuffer_ holds usable colours only when this is true.
  bool haveBuffer_ = false;
  bool coloursChanged_ = false;
  bool restored_ = false;
  COORD origin_{0, 0};
  SMALL_RECT window_{};
  COORD buffer_{};
};

}  // namespace

// GetConsoleMode fails for a file or a pipe, so its success alone identifies a console.
bool OutputIsConsole() {
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

// Gives a console with both handles open or null; an input handle already opened is closed when
// the output can't be.
std::unique_ptr<WindowsConsole> OpenWindowsConsole() {
  const HANDLE input = OpenConsoleFile(L"CONIN$");
  if (input == INVALID_HANDLE_VALUE) return nullptr;
  const HANDLE output = OpenConsoleFile(L"CONOUT$");
  if (output == INVALID_HANDLE_VALUE) {
    ::CloseHandle(input);
    return nullptr;
  }
  return std::make_unique<Win32Console>(input, output);
}

}  // namespace quill

#pragma once
// The emulated screen in a Windows console: the renderer's VT bytes where
// the console interprets them, else cells with their attribute bytes and
// the palette in the console's colour table; keys from the console's key
// events as the BIOS made them. Ctrl-C and Ctrl-Break, from the control
// handler or as a key, are Ctrl-Break; a size change repaints. A window
// smaller than the screen shows the size notice instead, and keys typed
// meanwhile are dropped, as on a terminal. On the cells path blinking
// cells blink while a key is awaited.

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/MonotonicTime.h"
#include "platform/WindowsConsole.h"
#include "screen/Clock.h"
#include "screen/Frontend.h"
#include "terminal/Renderer.h"
#include "terminal/windowsconsole/ConsoleCellWriter.h"

namespace quill {

// Which way the emulated screen reaches the console: the renderer's VT byte
// stream, where the console interprets it (Windows 10 and later), or cells
// written whole with their attribute bytes (older consoles, and Wine's,
// which takes the VT mode but only passes the bytes through).
enum class ConsoleOutputPath { Vt, Cells };

struct ConsoleVtProbe {
  bool ModeKept = false;     // the console mode read back has VT processing on
  bool CursorMoved = false;  // writing "ESC [ m" moved the cursor: the bytes were taken as text
};

// forced is QUILL_CONSOLE ("vt" or "cells"; anything else, or null, lets
// the probe decide).
ConsoleOutputPath ChooseConsoleOutputPath(const char* forced, ConsoleVtProbe probe);

// The control handler's side, as SignalWatch gives it.
struct ConsoleSignals {
  std::function<int()> Take;      // the signal that came, or 0; taking clears it
  std::function<bool()> Pending;  // one is there, not taken yet
};

class WindowsConsoleFrontend final : public Frontend {
 public:
  using TimeSource = std::function<std::chrono::nanoseconds()>;
  // The blink's half period: 16 frames, as the adapter blinks.
  static constexpr std::chrono::nanoseconds BlinkPhase = 16 * Clock::FramePeriod;

  // forcedPath is QUILL_CONSOLE; without "vt" or "cells" the console is
  // probed. now times the blink (the monotonic clock; tests give their own).
  WindowsConsoleFrontend(std::unique_ptr<WindowsConsole> console, ConsoleSignals signals,
                         const std::optional<std::string>& forcedPath, TimeSource now = MonotonicNow);
  ~WindowsConsoleFrontend() override;

  ConsoleOutputPath Path() const { return path_; }

  void Present(const ScreenModel& screen) override;
  void Bell() override;
  std::optional<Key> ReadKey(bool wait) override;
  bool HasKeyboard() const override { return true; }
  StopRequest TakeStopRequest() override;
  void DiscardKeys() override;
  // Never throws; the console is put back whatever happens.
  void Finish(const ScreenModel& screen) override;
  // The console window's rows, where it is large enough for what is shown.
  int SurfaceRows() const override;
  void SetFewestRows(int rows) override;
  void PresentSurface(const ScreenModel& screen, const TallSurface& surface) override;

 private:
  bool SignalPending() const { return ctrlBreak_ || signals_.Pending(); }
  // Bytes for the VT path; a failed write ends the program, except once
  // finished, when nothing is left to show.
  void Send(std::string_view bytes);
  bool TooSmall() const;
  void Show(const ScreenModel& screen);
  void ShowSizeNotice();
  // True when the window is too small: the notice is then on view instead.
  bool ShowNoticeIfTooSmall();
  void ShowSurface(const ScreenModel& screen, const TallSurface& surface);
  // The renderer's idea of the window: the screen's size, or a surface's.
  void RenderRows(int rows);
  void LeaveSurface();
  // Takes one input, and every size change queued with it; false when
  // nothing came.
  bool TakeInput(bool wait);
  void Resized();
  void TakeKey(const ConsoleInput& input);
  // How long a read may wait: for ever, or until the blink's next turn.
  std::optional<std::chrono::milliseconds> InputTimeout(bool wait);
  // Turns the blink when its time has come, and shows the cells it turned.
  void TurnBlink();

  std::unique_ptr<WindowsConsole> console_;
  ConsoleSignals signals_;
  ConsoleOutputPath path_;
  Renderer renderer_;
  ConsoleCellWriter cells_;
  std::deque<Key> keys_;
  TimeSource now_;
  ConsoleWindowSize window_;
  const ScreenModel* shown_ = nullptr;                 // for the repaint after a size change
  std::optional<std::chrono::nanoseconds> blinkTurn_;  // while cells blink
  bool blinkOff_ = false;
  bool noticeShown_ = false;
  int fewestRows_ = ScreenModel::Rows;
  bool ctrlBreak_ = false;  // Ctrl-C read as a key
  bool finished_ = false;
  std::optional<TallSurface> surface_;  // on view instead of the screen; for the repaint too
};

}  // namespace quill

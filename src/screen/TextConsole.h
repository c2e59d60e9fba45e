#pragma once
// The text console every screen writes to: text, cursor, colours, keys and
// pauses on the emulated adapter, made visible by a front end after each
// operation. The adapter's ports and BIOS are reached through Video().

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "screen/Clock.h"
#include "screen/Frontend.h"
#include "screen/KeyCodes.h"
#include "screen/PacedSteps.h"
#include "screen/ScreenModel.h"
#include "screen/VideoHardware.h"

namespace quill {

class TextConsole {
 public:
  TextConsole(Frontend& frontend, Clock& clock);
  TextConsole(const TextConsole&) = delete;
  TextConsole& operator=(const TextConsole&) = delete;

  void MoveTo(int column, int row);
  int CursorColumn() const { return screen_.CursorColumn(); }
  int CursorRow() const { return screen_.CursorRow(); }
  void ClearScreen();
  void SetForeground(std::uint8_t colour);
  void SetBackground(std::uint8_t colour);
  std::uint8_t CurrentAttr() const { return screen_.CurrentAttr(); }
  void SetCurrentAttr(std::uint8_t attr);
  void WriteText(std::string_view text);
  void WriteChar(std::uint8_t character);
  void WriteLine(std::string_view text = {});
  // A character, or 0 for an extended key whose scan code the next call gives.
  std::uint8_t WaitKey();
  // The same, an extended key's 0 and scan code read as one key.
  Key WaitKeyPress();
  bool KeyWaiting();
  // Returns that long after the last pause ended, the time spent drawing
  // since included, so that a run of pauses keeps its time.
  void Pause(std::chrono::milliseconds duration);

  // Shows what changed without a console operation (after writes to the
  // screen's cells or to the adapter's ports).
  void Refresh() { Present(); }

  // Ends the program (by throwing ProgramExit) when Ctrl-Break was pressed
  // or a signal asks the program to stop. Every operation above calls it;
  // long work without screen output calls it too.
  void CheckInterrupt();
  bool HasKeyboard() const { return frontend_.HasKeyboard(); }

  const ScreenModel& Screen() const { return screen_; }
  ScreenModel& Screen() { return screen_; }
  // For the cursor shape and the palette routines only.
  VideoHardware& Video() { return video_; }
  // The front end itself: for the viewer's tall surface and for whether a
  // fade is seen at all.
  Frontend& Output() { return frontend_; }

 private:
  // Writes the text and the line end, then shows the screen once.
  void WriteUnchecked(std::string_view text, std::string_view lineEnd = {});
  void Present() { frontend_.Present(screen_); }

  Frontend& frontend_;
  Clock& clock_;
  PacedSteps pauses_;
  ScreenModel screen_;
  VideoHardware video_{*this, clock_};
  std::optional<Key> pushedBack_;  // a key KeyWaiting saw and left waiting
  bool scanCodePending_ = false;
  std::uint8_t pendingScanCode_ = 0;
};

}  // namespace quill

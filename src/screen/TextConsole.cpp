/*
 * Carries out console operations on the screen model and has the front end show the result. An
 * operation that changes the screen, reads keys or pauses first checks for a stop request, which
 * ends the program by a thrown ProgramExit before the operation takes effect. Keys pass through a
 * one-key buffer and a pending scan code, so that an extended key can be handed out as two bytes.
 */
#include "screen/TextConsole.h"

#include <utility>

#include "screen/ProgramExit.h"

namespace quill {

TextConsole::TextConsole(Frontend& frontend, Clock& clock) : frontend_(frontend), clock_(clock) {}

void TextConsole::CheckInterrupt() {
  const StopRequest stop = frontend_.TakeStopRequest();
  if (stop == StopRequest::None) return;
  scanCodePending_ = false;
  pushedBack_.reset();
  frontend_.DiscardKeys();
  if (stop == StopRequest::Break) {
    // WriteText would enter this check again, so the unchecked write is used.
    WriteUnchecked("^C\r\n");
    throw ProgramExit{CtrlBreakExitCode};
  }
  // The driver ends the process by the signal that stands for the request.
  throw ProgramExit{1, stop};
}

void TextConsole::MoveTo(int column, int row) {
  CheckInterrupt();
  screen_.MoveTo(column, row);
  Present();
}

void TextConsole::ClearScreen() {
  CheckInterrupt();
  screen_.ClearScreen();
  Present();
}

void TextConsole::SetForeground(std::uint8_t colour) {
  CheckInterrupt();
  screen_.SetForeground(colour);
}

void TextConsole::SetBackground(std::uint8_t colour) {
  CheckInterrupt();
  screen_.SetBackground(colour);
}

void TextConsole::SetCurrentAttr(std::uint8_t attr) {
  CheckInterrupt();
  screen_.SetCurrentAttr(attr);
}

void TextConsole::WriteUnchecked(std::string_view text, std::string_view lineEnd) {
  const int bells = screen_.Write(text) + screen_.Write(lineEnd);
  Present();
  for (int bell = 0; bell < bells; ++bell) frontend_.Bell();
}

void TextConsole::WriteText(std::string_view text) {
  CheckInterrupt();
  WriteUnchecked(text);
}

void TextConsole::WriteChar(std::uint8_t character) {
  const char byte = static_cast<char>(character);
  WriteText(std::string_view(&byte, 1));
}

void TextConsole::WriteLine(std::string_view text) {
  CheckInterrupt();
  WriteUnchecked(text, "\r\n");
}

std::uint8_t TextConsole::WaitKey() {
  for (;;) {
    CheckInterrupt();
    if (scanCodePending_) {
      scanCodePending_ = false;
      return pendingScanCode_;
    }
    std::optional<Key> key = std::exchange(pushedBack_, std::nullopt);
    if (!key) key = frontend_.ReadKey(true);
    if (!key) continue;  // woken by a signal: the check above acts on it
    if (!key->Extended) return key->Code;
    // Alt+X is returned as 0 now and as 2Dh by the next call, before another key is read.
    scanCodePending_ = true;
    pendingScanCode_ = key->Code;
    return 0;
  }
}

Key TextConsole::WaitKeyPress() {
  const std::uint8_t code = WaitKey();
  // Call this only between keys: after a lone WaitKey that gave 0, the scan code still pending
  // would be taken for a character.
  return code == 0 ? Key::Scan(WaitKey()) : Key::Char(code);
}

bool TextConsole::KeyWaiting() {
  CheckInterrupt();
  if (scanCodePending_ || pushedBack_) return true;
  // Reached only with pushedBack_ empty, so a key left waiting is never overwritten.
  const std::optional<Key> key = frontend_.ReadKey(false);
  if (!key) return false;
  // The key stays waiting: an extended key is split here, so nothing of it
  // is lost and the next WaitKey gives its 0 first.
  pushedBack_ = key;
  return true;
}

void TextConsole::Pause(std::chrono::milliseconds duration) {
  CheckInterrupt();
  // In a run of 100 ms pauses, 30 ms of drawing in between leaves 70 ms to wait.
  clock_.PauseUntil(pauses_.Next(clock_.Now(), duration));
}

}  // namespace quill

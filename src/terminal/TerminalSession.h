#pragma once
// The terminal in raw mode for the length of a run. Signals stay on, so
// Ctrl-C arrives as SIGINT (Ctrl-Break), Ctrl-Z as SIGTSTP and Ctrl-\ as
// SIGQUIT; echo, line editing and flow control are off. Destroying it (or
// Restore) gives the terminal back exactly as it was found, with the
// colours reset and the cursor visible in its default shape. There is no
// alternate screen: the last screen stays on view.

#include <termios.h>

#include <string>
#include <string_view>

#include "terminal/Renderer.h"

namespace quill {

class TerminalSession {
 public:
  // Input from standard input when it is a terminal, else from /dev/tty;
  // output to standard output. Throws std::system_error when there is no
  // terminal to read from.
  explicit TerminalSession(bool cursorShapes);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  int InputFd() const { return inputFd_; }
  int OutputFd() const { return outputFd_; }
  const termios& SavedMode() const { return saved_; }
  const termios& RawMode() const { return raw_; }
  // What puts colours and cursor back, sent before the mode is restored.
  const std::string& RestoreBytes() const { return restoreBytes_; }

  // The window size; 80x25 where the terminal does not say.
  TerminalSize Size() const;
  // Takes raw mode again (after the program was stopped and continued).
  void EnterRawMode();
  // Writes every byte; throws std::system_error when that fails.
  void Write(std::string_view bytes) const;
  // Drops what was typed and not read yet.
  void DiscardInput() const;
  // Gives the terminal back; only the first call acts. False when a part
  // of it failed (the terminal may be gone); every part is still tried.
  bool Restore();

 private:
  int inputFd_ = -1;
  int ownedInputFd_ = -1;  // /dev/tty, when opened here
  int outputFd_;
  termios saved_{};
  termios raw_{};
  std::string restoreBytes_;
  bool restored_ = false;
};

// The bytes that reset the colours and show the cursor in its default shape.
std::string TerminalRestoreSequence(bool cursorShapes);

}  // namespace quill

#pragma once
// The terminal in raw mode for the length of a run. Signals stay on, so
// Ctrl-C arrives as SIGINT (Ctrl-Break), Ctrl-Z as SIGTSTP and Ctrl-\ as
// SIGQUIT; echo, line editing and flow control are off. Destroying it (or
// Restore) gives the terminal back exactly as it was found, after the
// restore bytes (colours, cursor) are sent. There is no alternate screen:
// the last screen stays on view.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace quill {

struct WindowSize {
  int Columns = 0;
  int Rows = 0;
};

// What one wait on the terminal brought.
struct TerminalInput {
  std::string Bytes;    // typed, possibly none
  bool Woken = false;   // the wake-up descriptor became readable
  bool HungUp = false;  // nobody is there to type any more
};

// The modes the signal handlers need too; their layout is the system's.
struct TerminalModes;

class TerminalSession {
 public:
  // Reads from inputFd when it is a terminal, else from the controlling
  // terminal; writes to outputFd. Fails when there is no terminal to read
  // from or its mode cannot be set.
  static Result<TerminalSession> Open(int inputFd, int outputFd, std::string restoreBytes);
  ~TerminalSession();
  // The moved-from session gives back nothing.
  TerminalSession(TerminalSession&& other) noexcept;
  TerminalSession& operator=(TerminalSession&&) = delete;
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  int InputFd() const { return inputFd_; }
  int OutputFd() const { return outputFd_; }
  const TerminalModes& Modes() const { return *modes_; }
  // What puts colours and cursor back, sent before the mode is restored.
  const std::string& RestoreBytes() const { return restoreBytes_; }

  // The window size, where the terminal tells it.
  std::optional<WindowSize> Size() const;
  // Takes raw mode again (after the program was stopped and continued).
  Status EnterRawMode();
  // Writes every byte.
  Status Write(std::string_view bytes) const;
  // Drops what was typed and not read yet; a terminal that is gone has
  // nothing to drop and is no failure.
  Status DiscardInput() const;
  // Waits until keys are typed or wakeFd is readable, at most timeout
  // (without one, as long as it takes), and reads what was typed. A signal
  // ends the wait early with nothing.
  Result<TerminalInput> Wait(int wakeFd, std::optional<std::chrono::milliseconds> timeout) const;
  // Gives the terminal back; only the first call acts. Every part is tried
  // even where one fails (the terminal may be gone); the first failure is
  // what comes back.
  Status Restore();

 private:
  TerminalSession(int outputFd, std::string restoreBytes);

  int inputFd_ = -1;
  int ownedInputFd_ = -1;  // the controlling terminal, when opened here
  int outputFd_;
  std::unique_ptr<TerminalModes> modes_;
  std::string restoreBytes_;
  bool restored_ = false;
};

}  // namespace quill

#pragma once
// The signals a run reacts to. Handlers only set flags and write a byte to
// a pipe that wakes the key reader's poll; with a terminal, a stop (SIGTSTP)
// gives the terminal back before the process stops and takes raw mode
// again when it continues, and a fatal signal puts the terminal right with
// async-signal-safe calls before the process dies of it. Only one watch may
// exist at a time; destroying it puts the previous handlers back.

#include "platform/Result.h"

namespace quill {

class TerminalSession;

class SignalWatch {
 public:
  // SIGINT (Ctrl-Break), SIGTERM, SIGHUP and SIGQUIT only: for runs
  // without a terminal. Fails where a watch is there already.
  static Result<SignalWatch> Open();
  // Also SIGTSTP, SIGCONT, SIGWINCH and the fatal signals, with the
  // session's modes and restore bytes kept for the handlers.
  static Result<SignalWatch> Open(const TerminalSession& session);
  ~SignalWatch();
  // The moved-from watch puts nothing back.
  SignalWatch(SignalWatch&& other) noexcept;
  SignalWatch& operator=(SignalWatch&&) = delete;
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // Readable after a signal came; Drain empties it.
  int WakeFd() const;
  void Drain() const;

  // SIGINT, SIGTERM, SIGHUP or SIGQUIT, each once; 0 when none came.
  int TakeStopSignal();
  bool StopPending() const;
  // The process was continued after a stop: the terminal must be repainted.
  bool TakeResumed();
  bool TakeResized();
  // From now on the handlers leave the terminal alone (it was given back).
  void ForgetTerminal();

 private:
  SignalWatch() = default;
  static Status Install(bool withTerminal);
  static void Uninstall();

  bool installed_ = true;
};

}  // namespace quill

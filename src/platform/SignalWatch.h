#pragma once
// The signals a run reacts to. Handlers only set flags and write a byte to
// a pipe that wakes the key reader's poll; with a terminal, a stop (SIGTSTP)
// gives the terminal back before the process stops and takes raw mode
// again when it continues, and a fatal signal puts the terminal right with
// async-signal-safe calls before the process dies of it. Only one watch may
// exist at a time; destroying it puts the previous handlers back.

namespace quill {

class TerminalSession;

class SignalWatch {
 public:
  // SIGINT (Ctrl-Break), SIGTERM, SIGHUP and SIGQUIT only: for runs
  // without a terminal.
  SignalWatch();
  // Also SIGTSTP, SIGCONT, SIGWINCH and the fatal signals, with the
  // session's modes and restore bytes kept for the handlers.
  explicit SignalWatch(const TerminalSession& session);
  ~SignalWatch();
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
  static void Install(bool withTerminal);
  static void Uninstall();
};

}  // namespace quill

#pragma once
// The signals the program names, numbered as this system numbers them, and
// ending the process by one.

namespace quill {

extern const int InterruptSignal;  // Ctrl-Break
extern const int HangUpSignal;     // the terminal went away
extern const int TerminateSignal;  // asked to end
extern const int QuitSignal;

// A write to a closed pipe fails with an error the program reports (exit
// code 1) instead of killing it silently; call once at start-up.
void IgnoreBrokenPipes();

// Ends the process by signal with its default action, after unblocking it;
// returns only where that did not end it (a stop, once continued). Only
// async-signal-safe calls: a handler uses it too.
void RaiseWithDefaultAction(int signal);

}  // namespace quill

#pragma once
// The console's control handler, installed once for the process. Windows
// calls it on a thread of its own, so it only sets flags and an event that
// wakes the key reader's wait. Ctrl-C and Ctrl-Break are the interrupt;
// closing the window, logging off and shutting down ask the run to end,
// and the handler's thread holds the process until the run has unwound
// (Windows ends it a few seconds later regardless).

#include <windows.h>

namespace quill {

void InstallConsoleControl();
// Set when the handler ran; waiting on it wakes with the handler.
HANDLE ConsoleControlEvent();
bool TakeConsoleInterrupt();
bool ConsoleInterruptPending();
bool ConsoleCloseRequested();
// The run has unwound: a close may now end the process.
void ConsoleRunFinished();

}  // namespace quill

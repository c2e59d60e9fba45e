#include "platform/windows/ConsoleControl.h"

#include <atomic>

namespace quill {

namespace {

constexpr DWORD CloseGrace = 4000;  // ms; Windows allows about five

std::atomic<bool> interrupted{false};
std::atomic<bool> closing{false};
HANDLE wake = nullptr;      // set by the handler
HANDLE finished = nullptr;  // set once the run has unwound

BOOL WINAPI OnControl(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      interrupted = true;
      ::SetEvent(wake);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      closing = true;
      ::SetEvent(wake);
      // Returning lets Windows end the process at once: first let the run
      // unwind (its temporary files go, nothing is saved).
      ::WaitForSingleObject(finished, CloseGrace);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void InstallConsoleControl() {
  if (wake != nullptr) return;
  wake = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  finished = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::SetConsoleCtrlHandler(OnControl, TRUE);
}

HANDLE ConsoleControlEvent() { return wake; }

bool TakeConsoleInterrupt() {
  // Asked once per line of a conversion: a look at the flag, and a kernel
  // call only when the handler has run.
  if (!interrupted.load() || !interrupted.exchange(false)) return false;
  if (!closing && wake != nullptr) ::ResetEvent(wake);
  return true;
}

bool ConsoleInterruptPending() { return interrupted; }

bool ConsoleCloseRequested() { return closing; }

void ConsoleRunFinished() {
  if (finished != nullptr) ::SetEvent(finished);
}

}  // namespace quill

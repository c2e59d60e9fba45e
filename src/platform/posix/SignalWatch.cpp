/*
 * Turns signals into flags that ordinary code takes when it is ready. A handler sets its flag and
 * writes a byte to a non-blocking pipe, so a poll on WakeFd returns; the caller then drains the
 * pipe and takes the flags. With a terminal session, handlers also give the terminal back before a
 * stop or a crash and take it again on resume, working from copies in globals. That state belongs
 * to the whole process, so only one watch can be installed at a time, and the object itself only
 * knows whether it has to uninstall.
 */
#include "platform/SignalWatch.h"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/NonBlockingPipe.h"
#include "platform/Signals.h"
#include "platform/TerminalSession.h"
#include "platform/posix/TerminalModes.h"

namespace quill {

namespace {

// What the handlers see. A handler may only touch these.
volatile std::sig_atomic_t gInterrupt = 0;
volatile std::sig_atomic_t gTerminate = 0;
volatile std::sig_atomic_t gHangUp = 0;
volatile std::sig_atomic_t gQuit = 0;
volatile std::sig_atomic_t gResumed = 0;
volatile std::sig_atomic_t gResized = 0;
// Handlers touch the terminal only while this is set; the descriptors, modes and restore bytes
// below must be filled in before.
volatile std::sig_atomic_t gTerminalActive = 0;
int gWakeRead = -1;
int gWakeWrite = -1;
int gTerminalInput = -1;
int gTerminalOutput = -1;
termios gSavedMode{};
termios gRawMode{};
// A plain array, so that a handler does not depend on a string that may be moved or freed. Open
// refuses a longer sequence.
std::array<char, 64> gRestoreBytes{};
std::size_t gRestoreLength = 0;
// Kept for OnTerminalStop, which has to install itself again after each stop.
struct sigaction gStopAction {};
bool gWatching = false;

constexpr std::array StopSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr std::array FatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

struct Previous {
  int Signal = 0;
  struct sigaction Action {};
};
// Room for exactly 4 stop signals, 3 terminal signals and 5 fatal ones. One more signal needs a
// larger array, or at() in InstallOne throws.
std::array<Previous, 12> gPrevious{};
std::size_t gPreviousCount = 0;

void Wake() {
  const char byte = 0;
  // A full pipe is readable already; nothing else can be done here.
  if (gWakeWrite >= 0 && ::write(gWakeWrite, &byte, 1) < 0) return;
}

// Sets the flag and wakes the key reader's poll.
void Notify(volatile std::sig_atomic_t& flag) {
  flag = 1;
  Wake();
}

// A handler leaves errno as the interrupted code had it.
class ErrnoKept {
 public:
  ErrnoKept() = default;
  ErrnoKept(const ErrnoKept&) = delete;
  ErrnoKept& operator=(const ErrnoKept&) = delete;
  ~ErrnoKept() { errno = saved_; }

 private:
  // Read when the object is built, so it must come first in a handler.
  int saved_ = errno;
};

void RestoreTerminalFromHandler() {
  if (!gTerminalActive) return;
  std::size_t done = 0;
  while (done < gRestoreLength) {
    const ssize_t written = ::write(gTerminalOutput, gRestoreBytes.data() + done, gRestoreLength - done);
    // Any failure but EINTR ends the writing, as a handler must not wait for the terminal; the
    // mode is still set back below.
    if (written > 0)
      done += static_cast<std::size_t>(written);
    else if (written < 0 && errno == EINTR)
      continue;
    else
      break;
  }
  // TCSANOW does not wait for pending output, which could hold the handler up.
  while (::tcsetattr(gTerminalInput, TCSANOW, &gSavedMode) != 0 && errno == EINTR) {
  }
}

void TakeTerminalBackFromHandler() {
  if (!gTerminalActive) return;
  while (::tcsetattr(gTerminalInput, TCSANOW, &gRawMode) != 0 && errno == EINTR) {
  }
}

extern "C" void OnStopRequest(int signal) {
  const ErrnoKept kept;
  switch (signal) {
    case SIGINT:
      Notify(gInterrupt);
      break;
    case SIGTERM:
      Notify(gTerminate);
      break;
    case SIGHUP:
      Notify(gHangUp);
      break;
    case SIGQUIT:
      Notify(gQuit);
      break;
    default:
      Wake();
      break;
  }
}

extern "C" void OnTerminalStop(int) {
  const ErrnoKept kept;
  // The terminal goes back first, so the shell finds it usable while this process is stopped.
  RestoreTerminalFromHandler();
  RaiseWithDefaultAction(SIGTSTP);
  // The process stood still until SIGCONT.
  ::sigaction(SIGTSTP, &gStopAction, nullptr);
  // OnContinue may have done the same on SIGCONT already; setting the raw mode twice changes
  // nothing.
  TakeTerminalBackFromHandler();
  Notify(gResumed);
}

extern "C" void OnContinue(int) {
  const ErrnoKept kept;
  // Also after a SIGSTOP, which no handler sees.
  TakeTerminalBackFromHandler();
  Notify(gResumed);
}

extern "C" void OnResize(int) {
  const ErrnoKept kept;
  Notify(gResized);
}

extern "C" void OnFatal(int signal) {
  // errno is not kept here, since the default action ends the process and the interrupted code
  // does not go on.
  RestoreTerminalFromHandler();
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  ::sigaction(signal, &byDefault, nullptr);
  // Delivered once this handler returns, with the default action.
  ::raise(signal);
}

struct sigaction ActionFor(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Calls such as read carry on after a handler; it is the pipe that tells a poll of the signal.
  action.sa_flags = SA_RESTART;
  return action;
}

Status InstallOne(int signal, const struct sigaction& action, bool keepIgnored) {
  // The slot counts only once the handler is in place, so a signal skipped or failed below is not
  // touched by Uninstall.
  Previous& previous = gPrevious.at(gPreviousCount);
  if (::sigaction(signal, nullptr, &previous.Action) != 0) {
    return Error{"cannot read a signal action", {}, LastSystemError()};
  }
  // A signal ignored by whoever started us (nohup, a background job) stays ignored.
  if (keepIgnored && previous.Action.sa_handler == SIG_IGN) return {};
  if (::sigaction(signal, &action, nullptr) != 0) {
    return Error{"cannot install a signal handler", {}, LastSystemError()};
  }
  previous.Signal = signal;
  ++gPreviousCount;
  return {};
}

Status InstallAll(bool withTerminal) {
  for (const int signal : StopSignals) {
    if (Status installed = InstallOne(signal, ActionFor(OnStopRequest), true); !installed) return installed;
  }
  if (!withTerminal) return {};
  // Set before the handlers go in, so that the first signal already finds it.
  gTerminalActive = 1;
  gStopAction = ActionFor(OnTerminalStop);
  if (Status installed = InstallOne(SIGTSTP, gStopAction, true); !installed) return installed;
  if (Status installed = InstallOne(SIGCONT, ActionFor(OnContinue), false); !installed) return installed;
  if (Status installed = InstallOne(SIGWINCH, ActionFor(OnResize), false); !installed) return installed;
  for (const int signal : FatalSignals) {
    if (Status installed = InstallOne(signal, ActionFor(OnFatal), false); !installed) return installed;
  }
  return {};
}

// One set of handlers, one set of flags: a second watch would take the
// first one's signals (and its restore bytes).
Error AlreadyWatching() {
  return Error{"cannot install a signal handler", {}, std::make_error_code(std::errc::device_or_resource_busy)};
}

bool Take(volatile std::sig_atomic_t& flag) {
  if (!flag) return false;
  // Cleared before the caller acts, so a signal that comes during that work sets the flag again
  // and is not lost.
  flag = 0;
  return true;
}

}  // namespace

Result<SignalWatch> SignalWatch::Open() {
  if (Status installed = Install(false); !installed) return installed.Failure();
  return SignalWatch();
}

Result<SignalWatch> SignalWatch::Open(const TerminalSession& session) {
  // Install checks this too, but by then the globals read by the running watch's handlers would be
  // overwritten.
  if (gWatching) return AlreadyWatching();
  const std::string& bytes = session.RestoreBytes();
  if (bytes.size() > gRestoreBytes.size()) {
    return Error{"cannot keep the terminal's restore sequence", {}, std::make_error_code(std::errc::value_too_large)};
  }
  std::memcpy(gRestoreBytes.data(), bytes.data(), bytes.size());
  gRestoreLength = bytes.size();
  gSavedMode = session.Modes().Saved;
  gRawMode = session.Modes().Raw;
  gTerminalInput = session.InputFd();
  gTerminalOutput = session.OutputFd();
  if (Status installed = Install(true); !installed) return installed.Failure();
  return SignalWatch();
}

// The handlers stay as they are; only the duty to uninstall passes on, so the source's destructor
// does nothing.
SignalWatch::SignalWatch(SignalWatch&& other) noexcept : installed_(std::exchange(other.installed_, false)) {}

Status SignalWatch::Install(bool withTerminal) {
  if (gWatching) return AlreadyWatching();
  const Result<PipeEnds> pipe = OpenNonBlockingPipe();
  if (!pipe) return pipe.Failure();
  gWakeRead = pipe.Value().Read;
  gWakeWrite = pipe.Value().Write;
  // Cleared before any handler is installed, so nothing left from an earlier watch is reported.
  for (volatile std::sig_atomic_t* flag : {&gInterrupt, &gTerminate, &gHangUp, &gQuit, &gResumed, &gResized}) *flag = 0;
  gPreviousCount = 0;
  gWatching = true;
  Status installed = InstallAll(withTerminal);
  // On failure no SignalWatch is made whose destructor could undo the handlers already installed.
  if (!installed) Uninstall();
  return installed;
}

SignalWatch::~SignalWatch() {
  if (installed_) Uninstall();
}

void SignalWatch::Uninstall() {
  gTerminalActive = 0;
  // The old actions come back before the pipe is closed, so no handler writes to a descriptor
  // number that is closed or reused.
  while (gPreviousCount > 0) {
    const Previous& previous = gPrevious[--gPreviousCount];
    ::sigaction(previous.Signal, &previous.Action, nullptr);
  }
  // Closing a pipe of our own loses nothing, whatever close reports.
  if (gWakeRead >= 0) ::close(gWakeRead);
  if (gWakeWrite >= 0) ::close(gWakeWrite);
  gWakeRead = -1;
  gWakeWrite = -1;
  gWatching = false;
}

int SignalWatch::WakeFd() const { return gWakeRead; }

// Reads until the empty pipe reports EAGAIN; on a blocking pipe this would hang. Call it before
// taking the flags: a signal that comes between the two then leaves its byte for the next poll.
void SignalWatch::Drain() const {
  std::array<char, 64> bytes;
  while (::read(gWakeRead, bytes.data(), bytes.size()) > 0) {
  }
}

// Gives one signal per call in a fixed order: with SIGINT and SIGTERM both pending, the calls
// return SIGTERM, SIGINT, then 0.
int SignalWatch::TakeStopSignal() {
  if (Take(gTerminate)) return SIGTERM;
  if (Take(gHangUp)) return SIGHUP;
  if (Take(gQuit)) return SIGQUIT;
  if (Take(gInterrupt)) return SIGINT;
  return 0;
}

// Only looks: the flags stay set for TakeStopSignal.
bool SignalWatch::StopPending() const { return gTerminate || gHangUp || gQuit || gInterrupt; }

bool SignalWatch::TakeResumed() { return Take(gResumed); }

bool SignalWatch::TakeResized() { return Take(gResized); }

// The handlers stay installed and still wake the reader, but leave the terminal alone from here
// on.
void SignalWatch::ForgetTerminal() { gTerminalActive = 0; }

}  // namespace quill

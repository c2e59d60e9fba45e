#include "terminal/TerminalFrontend.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <system_error>

#include "terminal/SizeNotice.h"
#include "terminal/Terminfo.h"
#include "terminal/TerminfoKeys.h"

namespace quill {

namespace {

constexpr std::uint8_t CtrlC = 3;

KeyDecoder::Time Now() {
  return std::chrono::duration_cast<KeyDecoder::Time>(std::chrono::steady_clock::now().time_since_epoch());
}

KeyDecoder DecoderFor(const std::optional<TerminfoEntry>& entry) {
  KeyDecoder decoder(EscapeWaitFromEnvironment(std::getenv("ESCDELAY")));
  if (entry) AddTerminfoKeys(decoder, *entry);
  return decoder;
}

}  // namespace

TerminalTraits TerminalTraitsFor(const char* term, const char* colorTerm, const std::optional<TerminfoEntry>& entry) {
  const int colours = entry ? entry->Number("colors") : -1;
  return TerminalTraits{ChooseColourMode(colorTerm, colours), TerminalTakesCursorShape(term)};
}

TerminalFrontend::TerminalFrontend() : TerminalFrontend(TerminfoEntry::Load()) {}

TerminalFrontend::TerminalFrontend(const std::optional<TerminfoEntry>& entry)
    : traits_(TerminalTraitsFor(std::getenv("TERM"), std::getenv("COLORTERM"), entry)),
      session_(traits_.CursorShapes),
      signals_(session_),
      renderer_(traits_.Colours, traits_.CursorShapes, session_.Size()),
      decoder_(DecoderFor(entry)) {}

void TerminalFrontend::Send(std::string_view bytes) {
  if (bytes.empty() || outputLost_) return;
  try {
    session_.Write(bytes);
  } catch (const std::system_error&) {
    // A terminal that hung up fails every write; the pending signal ends
    // the run at the next console operation, so stop writing until then.
    if (!SignalPending()) throw;
    outputLost_ = true;
  }
}

void TerminalFrontend::TakeSignalEffects() {
  const bool resumed = signals_.TakeResumed();
  const bool resized = signals_.TakeResized();
  if (!resumed && !resized) return;
  if (resumed) session_.EnterRawMode();
  renderer_.SetSize(session_.Size());
  noticeShown_ = false;
  if (TooSmallForScreen(renderer_.Size())) ShowSizeNotice();
  else Send(renderer_.Redraw());
}

void TerminalFrontend::ShowSizeNotice() {
  if (noticeShown_) return;
  noticeShown_ = true;
  Send(SizeNotice(renderer_.Size()));
}

void TerminalFrontend::Present(const ScreenModel& screen) {
  if (finished_) return;
  signals_.Drain();
  TakeSignalEffects();
  const std::string bytes = renderer_.Render(screen);
  if (!TooSmallForScreen(renderer_.Size())) {
    Send(bytes);
    return;
  }
  // The renderer keeps the screen for the repaint once the window is large
  // enough; the window shows the notice meanwhile.
  renderer_.Invalidate();
  ShowSizeNotice();
}

void TerminalFrontend::Bell() {
  if (!finished_) Send("\a");
}

bool TerminalFrontend::SignalPending() const { return ctrlBreak_ || hungUp_ || signals_.StopPending(); }

std::optional<Key> TerminalFrontend::TakeKey() {
  while (!SignalPending()) {
    const std::optional<Key> key = decoder_.Next(Now());
    if (!key) return std::nullopt;
    if (*key == Key::Char(CtrlC)) {
      // Ctrl-C that came as a byte instead of a signal is Ctrl-Break all the same.
      ctrlBreak_ = true;
      return std::nullopt;
    }
    // Keys typed while the size notice stands would act on a screen nobody
    // sees: they are dropped, so a read waits until the window is large.
    if (!TooSmallForScreen(renderer_.Size())) return key;
  }
  return std::nullopt;
}

int TerminalFrontend::PollTimeout() const {
  const std::optional<KeyDecoder::Time> deadline = decoder_.Deadline();
  if (!deadline) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void TerminalFrontend::WaitForInput(int timeoutMs) {
  std::array<pollfd, 2> watched{pollfd{session_.InputFd(), POLLIN, 0}, pollfd{signals_.WakeFd(), POLLIN, 0}};
  const int ready = ::poll(watched.data(), watched.size(), timeoutMs);
  if (ready < 0) {
    if (errno == EINTR) return;
    throw std::system_error(errno, std::generic_category(), "cannot wait for the terminal");
  }
  if (watched[1].revents != 0) signals_.Drain();
  if ((watched[0].revents & POLLIN) != 0) {
    std::array<char, 256> bytes;
    const ssize_t count = ::read(session_.InputFd(), bytes.data(), bytes.size());
    if (count > 0) {
      decoder_.Feed(std::string_view(bytes.data(), static_cast<std::size_t>(count)), Now());
      return;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (count < 0 && errno != EIO) throw std::system_error(errno, std::generic_category(), "cannot read the terminal");
    hungUp_ = true;  // end of input or EIO: nobody is there to type
    return;
  }
  if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) hungUp_ = true;
}

std::optional<Key> TerminalFrontend::ReadKey(bool wait) {
  TakeSignalEffects();
  if (auto key = TakeKey()) return key;
  if (!wait) {
    WaitForInput(0);
    TakeSignalEffects();
    return TakeKey();
  }
  while (!SignalPending()) {
    WaitForInput(PollTimeout());
    TakeSignalEffects();
    if (auto key = TakeKey()) return key;
  }
  return std::nullopt;
}

int TerminalFrontend::TakePendingSignal() {
  if (const int signal = signals_.TakeStopSignal(); signal != 0) return signal;
  if (hungUp_) {
    hungUp_ = false;
    return SIGHUP;
  }
  if (ctrlBreak_) {
    ctrlBreak_ = false;
    return SIGINT;
  }
  return 0;
}

void TerminalFrontend::DiscardKeys() {
  const KeyDecoder::Time later = Now() + std::chrono::hours(1);
  while (decoder_.Next(later)) {
  }
  session_.DiscardInput();
}

void TerminalFrontend::Finish(const ScreenModel& screen) {
  if (finished_) return;
  finished_ = true;
  try {
    // A window too small keeps the notice: a clipped screen says less.
    if (!TooSmallForScreen(renderer_.Size())) Send(renderer_.Render(screen));
  } catch (const std::system_error&) {
    // Nothing more can be shown; the mode below is restored regardless.
  }
  signals_.ForgetTerminal();
  // False only where the terminal is gone, with nobody left to tell.
  static_cast<void>(session_.Restore());
}

}  // namespace quill

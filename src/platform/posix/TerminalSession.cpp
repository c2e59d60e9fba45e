/*
 * Holds a terminal in raw mode for the length of a session and gives it back afterwards. Open
 * finds the input, saves its mode and switches it to raw; Wait then polls the terminal together
 * with a wake descriptor and hands over the bytes typed. Restore writes the restore bytes and sets
 * the saved mode, called directly or by the destructor, and does so once. While restored_ is true
 * there is nothing to give back, which covers sessions that are half opened, already restored or
 * moved from.
 */
#include "platform/TerminalSession.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

#include "platform/WriteAll.h"
#include "platform/posix/TerminalModes.h"

namespace quill {

namespace {

// The reason is errno's, as the call that failed left it.
Error Failed(const char* action) { return Error{action, {}, LastSystemError()}; }

termios RawFrom(const termios& saved) {
  termios raw = saved;
  // Without ICANON bytes arrive before Enter is pressed, and without ECHO the terminal does not
  // print them itself.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  // Ctrl-C and Ctrl-Z still raise signals instead of arriving as bytes.
  raw.c_lflag |= ISIG;
  // Ctrl-S and Ctrl-Q come through as keys, and Enter stays a carriage return, distinct from
  // Ctrl-J.
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  // Reads return at once; poll tells when there is something.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  return raw;
}

Status SetMode(int fd, const termios& mode) {
  for (;;) {
    // TCSADRAIN lets output already written go out under the old mode before the new one holds.
    if (::tcsetattr(fd, TCSADRAIN, &mode) == 0) return {};
    if (errno != EINTR) return Failed("cannot set the terminal mode");
  }
}

}  // namespace

TerminalSession::TerminalSession(int outputFd, std::string restoreBytes)
    : outputFd_(outputFd), modes_(std::make_unique<TerminalModes>()), restoreBytes_(std::move(restoreBytes)) {}

// The source loses modes_, so its restored_ must become true, or its destructor would use a null
// pointer.
TerminalSession::TerminalSession(TerminalSession&& other) noexcept
    : inputFd_(other.inputFd_),
      ownedInputFd_(std::exchange(other.ownedInputFd_, -1)),
      outputFd_(other.outputFd_),
      modes_(std::move(other.modes_)),
      restoreBytes_(std::move(other.restoreBytes_)),
      restored_(std::exchange(other.restored_, true)) {}

Result<TerminalSession> TerminalSession::Open(int inputFd, int outputFd, std::string restoreBytes) {
  // Until raw mode is taken there is nothing to give back; the owned
  // descriptor is closed by the destructor all the same.
  TerminalSession session(outputFd, std::move(restoreBytes));
  session.restored_ = true;
  // With input redirected from a file or pipe, keys are read from the controlling terminal
  // instead.
  if (::isatty(inputFd)) {
    session.inputFd_ = inputFd;
  } else {
    session.ownedInputFd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (session.ownedInputFd_ < 0) return Error{"cannot open the terminal", "/dev/tty", LastSystemError()};
    session.inputFd_ = session.ownedInputFd_;
  }
  if (::tcgetattr(session.inputFd_, &session.modes_->Saved) != 0) return Failed("cannot read the terminal mode");
  session.modes_->Raw = RawFrom(session.modes_->Saved);
  if (Status raw = SetMode(session.inputFd_, session.modes_->Raw); !raw) return raw.Failure();
  // Set only once raw mode holds, so an early return above leaves the destructor nothing to
  // restore.
  session.restored_ = false;
  return session;
}

TerminalSession::~TerminalSession() {
  // Nobody is left to tell of a failure here.
  static_cast<void>(Restore());
  if (ownedInputFd_ >= 0) ::close(ownedInputFd_);
}

std::optional<WindowSize> TerminalSession::Size() const {
  winsize size{};
  // Output may be redirected, so the input is asked next; a size of 0 counts as unknown.
  for (const int fd : {outputFd_, inputFd_}) {
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
      return WindowSize{size.ws_col, size.ws_row};
    }
  }
  return std::nullopt;
}

Status TerminalSession::EnterRawMode() {
  // After Restore the terminal is no longer this session's, so raw mode is not taken again.
  if (restored_) return {};
  return SetMode(inputFd_, modes_->Raw);
}

Status TerminalSession::Write(std::string_view bytes) const {
  if (const std::error_code error = WriteAll(outputFd_, bytes)) return Error{"cannot write to the terminal", {}, error};
  return {};
}

Status TerminalSession::DiscardInput() const {
  // Where the flush fails (the terminal is gone) there is nothing to drop.
  if (::tcflush(inputFd_, TCIFLUSH) != 0 && errno != EIO && errno != ENOTTY) {
    return Failed("cannot empty the terminal's input");
  }
  return {};
}

Result<TerminalInput> TerminalSession::Wait(int wakeFd, std::optional<std::chrono::milliseconds> timeout) const {
  TerminalInput input;
  std::array<pollfd, 2> watched{pollfd{inputFd_, POLLIN, 0}, pollfd{wakeFd, POLLIN, 0}};
  const int timeoutMs = timeout ? static_cast<int>(timeout->count()) : -1;
  const int ready = ::poll(watched.data(), watched.size(), timeoutMs);
  if (ready < 0) {
    // An interrupted wait returns empty instead of starting over, so the caller can look at what
    // the signal left.
    if (errno == EINTR) return input;
    return Failed("cannot wait for the terminal");
  }
  input.Woken = watched[1].revents != 0;
  // Checked before the hang-up bits: bytes typed before the line went are still delivered, and
  // HungUp follows on a later call.
  if ((watched[0].revents & POLLIN) != 0) {
    std::array<char, 256> bytes;
    const ssize_t count = ::read(inputFd_, bytes.data(), bytes.size());
    if (count > 0) {
      input.Bytes.assign(bytes.data(), static_cast<std::size_t>(count));
      return input;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return input;
    if (count < 0 && errno != EIO) return Failed("cannot read the terminal");
    input.HungUp = true;  // end of input or EIO: nobody is there to type
    return input;
  }
  if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) input.HungUp = true;
  return input;
}

Status TerminalSession::Restore() {
  if (restored_) return {};
  // Set before the attempt, so a failed restore is not repeated by the destructor.
  restored_ = true;
  Status written = Write(restoreBytes_);
  // Tried even when the write failed, as the mode matters on its own; the first failure is the one
  // returned.
  Status moded = SetMode(inputFd_, modes_->Saved);
  return written ? moded : written;
}

}  // namespace quill

#include "platform/TerminalSession.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/WriteAll.h"
#include "platform/posix/TerminalModes.h"

namespace quill {

namespace {

[[noreturn]] void ThrowErrno(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

termios RawFrom(const termios& saved) {
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  raw.c_lflag |= ISIG;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  // Reads return at once; poll tells when there is something.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  return raw;
}

int SetMode(int fd, const termios& mode) {
  for (;;) {
    if (::tcsetattr(fd, TCSADRAIN, &mode) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

}  // namespace

TerminalSession::TerminalSession(int inputFd, int outputFd, std::string restoreBytes)
    : outputFd_(outputFd), modes_(std::make_unique<TerminalModes>()), restoreBytes_(std::move(restoreBytes)) {
  if (::isatty(inputFd)) {
    inputFd_ = inputFd;
  } else {
    ownedInputFd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (ownedInputFd_ < 0) ThrowErrno("cannot open the terminal /dev/tty");
    inputFd_ = ownedInputFd_;
  }
  if (::tcgetattr(inputFd_, &modes_->Saved) != 0) {
    const int error = errno;
    if (ownedInputFd_ >= 0) ::close(ownedInputFd_);
    throw std::system_error(error, std::generic_category(), "cannot read the terminal mode");
  }
  modes_->Raw = RawFrom(modes_->Saved);
  if (const int error = SetMode(inputFd_, modes_->Raw); error != 0) {
    if (ownedInputFd_ >= 0) ::close(ownedInputFd_);
    throw std::system_error(error, std::generic_category(), "cannot set the terminal mode");
  }
}

TerminalSession::~TerminalSession() {
  Restore();
  if (ownedInputFd_ >= 0) ::close(ownedInputFd_);
}

std::optional<WindowSize> TerminalSession::Size() const {
  winsize size{};
  for (const int fd : {outputFd_, inputFd_}) {
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
      return WindowSize{size.ws_col, size.ws_row};
    }
  }
  return std::nullopt;
}

void TerminalSession::EnterRawMode() {
  if (restored_) return;
  if (const int error = SetMode(inputFd_, modes_->Raw); error != 0) {
    throw std::system_error(error, std::generic_category(), "cannot set the terminal mode");
  }
}

void TerminalSession::Write(std::string_view bytes) const {
  if (const std::error_code error = WriteAll(outputFd_, bytes)) {
    throw std::system_error(error, "cannot write to the terminal");
  }
}

void TerminalSession::DiscardInput() const {
  // Where the flush fails (the terminal is gone) there is nothing to drop.
  if (::tcflush(inputFd_, TCIFLUSH) != 0 && errno != EIO && errno != ENOTTY) {
    ThrowErrno("cannot empty the terminal's input");
  }
}

TerminalInput TerminalSession::Wait(int wakeFd, std::optional<std::chrono::milliseconds> timeout) const {
  TerminalInput input;
  std::array<pollfd, 2> watched{pollfd{inputFd_, POLLIN, 0}, pollfd{wakeFd, POLLIN, 0}};
  const int timeoutMs = timeout ? static_cast<int>(timeout->count()) : -1;
  const int ready = ::poll(watched.data(), watched.size(), timeoutMs);
  if (ready < 0) {
    if (errno == EINTR) return input;
    ThrowErrno("cannot wait for the terminal");
  }
  input.Woken = watched[1].revents != 0;
  if ((watched[0].revents & POLLIN) != 0) {
    std::array<char, 256> bytes;
    const ssize_t count = ::read(inputFd_, bytes.data(), bytes.size());
    if (count > 0) {
      input.Bytes.assign(bytes.data(), static_cast<std::size_t>(count));
      return input;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return input;
    if (count < 0 && errno != EIO) ThrowErrno("cannot read the terminal");
    input.HungUp = true;  // end of input or EIO: nobody is there to type
    return input;
  }
  if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) input.HungUp = true;
  return input;
}

bool TerminalSession::Restore() {
  if (restored_) return true;
  restored_ = true;
  const bool written = !WriteAll(outputFd_, restoreBytes_);
  const bool moded = SetMode(inputFd_, modes_->Saved) == 0;
  return written && moded;
}

}  // namespace quill

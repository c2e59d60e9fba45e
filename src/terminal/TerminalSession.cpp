/*
 * Takes the terminal into raw mode on construction and hands it back at most once. The constructor
 * saves the mode it finds before deriving the raw one, so Restore has something to return to. Mode
 * changes go through the input descriptor, while bytes go to standard output. Once restored_ is
 * set, the mode is not changed again.
 */
#include "terminal/TerminalSession.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/WriteAll.h"

namespace quill {

namespace {

[[noreturn]] void ThrowErrno(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

termios RawFrom(const termios& saved) {
  termios raw = saved;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  raw.c_lflag |= ISIG;
  // With IXON off, Ctrl-S and Ctrl-Q arrive as keys; with ICRNL off, Enter stays byte 13 and can
  // be told from Ctrl-J, byte 10.
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
  // Reads return at once; poll tells when there is something.
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  return raw;
}

// Returns the error number instead of throwing, so Restore can use it from the destructor.
// TCSADRAIN lets written output go out before the mode changes, and an interrupted call is tried
// again.
int SetMode(int fd, const termios& mode) {
  for (;;) {
    if (::tcsetattr(fd, TCSADRAIN, &mode) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

}  // namespace

std::string TerminalRestoreSequence(bool cursorShapes) {
  std::string bytes = "\x1b[0m\x1b[?25h";
  if (cursorShapes) bytes += "\x1b[0 q";
  return bytes;
}

TerminalSession::TerminalSession(bool cursorShapes)
    : outputFd_(STDOUT_FILENO), restoreBytes_(TerminalRestoreSequence(cursorShapes)) {
  if (::isatty(STDIN_FILENO)) {
    inputFd_ = STDIN_FILENO;
  } else {
    ownedInputFd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (ownedInputFd_ < 0) ThrowErrno("cannot open the terminal /dev/tty");
    inputFd_ = ownedInputFd_;
  }
  if (::tcgetattr(inputFd_, &saved_) != 0) {
    // Kept before close can overwrite errno. The destructor does not run when a constructor
    // throws, so the descriptor is closed here.
    const int error = errno;
    if (ownedInputFd_ >= 0) ::close(ownedInputFd_);
    throw std::system_error(error, std::generic_category(), "cannot read the terminal mode");
  }
  raw_ = RawFrom(saved_);
  if (const int error = SetMode(inputFd_, raw_); error != 0) {
    if (ownedInputFd_ >= 0) ::close(ownedInputFd_);
    throw std::system_error(error, std::generic_category(), "cannot set the terminal mode");
  }
}

TerminalSession::~TerminalSession() {
  Restore();
  if (ownedInputFd_ >= 0) ::close(ownedInputFd_);
}

TerminalSize TerminalSession::Size() const {
  winsize size{};
  // A size with a zero side counts as no answer. The input descriptor can still answer when
  // standard output is redirected.
  for (const int fd : {outputFd_, inputFd_}) {
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
      return TerminalSize{size.ws_col, size.ws_row};
    }
  }
  return TerminalSize{};
}

void TerminalSession::EnterRawMode() {
  if (restored_) return;
  if (const int error = SetMode(inputFd_, raw_); error != 0) {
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

bool TerminalSession::Restore() {
  if (restored_) return true;
  // Set before the work, so a failed attempt is not repeated by the destructor.
  restored_ = true;
  const bool written = !WriteAll(outputFd_, restoreBytes_);
  const bool moded = SetMode(inputFd_, saved_) == 0;
  return written && moded;
}

}  // namespace quill

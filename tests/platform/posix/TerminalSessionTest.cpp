#include "platform/TerminalSession.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

namespace quill {
namespace {

// A pseudo-terminal: the session takes its slave side, the test plays the
// terminal on the master side.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
    const char* name = ::ptsname(master_);
    if (name != nullptr) slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  }
  ~PseudoTerminal() {
    CloseMaster();
    if (slave_ >= 0) ::close(slave_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool Ready() const { return master_ >= 0 && slave_ >= 0; }
  int Slave() const { return slave_; }
  void CloseMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }
  void Type(const std::string& bytes) const {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }
  // What the session wrote, as far as it came within a moment.
  std::string Shown() const {
    std::string out;
    pollfd ready{master_, POLLIN, 0};
    while (::poll(&ready, 1, 100) > 0 && (ready.revents & POLLIN) != 0) {
      char buffer[256];
      const ssize_t count = ::read(master_, buffer, sizeof buffer);
      if (count <= 0) break;
      out.append(buffer, static_cast<std::size_t>(count));
    }
    return out;
  }
  tcflag_t LocalModes() const {
    termios mode{};
    ::tcgetattr(slave_, &mode);
    return mode.c_lflag;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

TEST(TerminalSessionTest, TakesRawModeAndGivesItBackOnceAfterTheRestoreBytes) {
  PseudoTerminal terminal;
  if (!terminal.Ready()) GTEST_SKIP() << "no pseudo-terminal here";
  ASSERT_NE(terminal.LocalModes() & ICANON, 0u);
  {
    Result<TerminalSession> opened = TerminalSession::Open(terminal.Slave(), terminal.Slave(), "\x1b[0m");
    ASSERT_TRUE(opened) << opened.Failure().Message();
    // Moved as the front end takes it: only the session moved to restores.
    TerminalSession session(std::move(opened).Value());
    EXPECT_EQ(terminal.LocalModes() & (ICANON | ECHO), 0u);
    EXPECT_NE(terminal.LocalModes() & ISIG, 0u) << "Ctrl-C must still arrive as a signal";

    ASSERT_TRUE(session.Write("screen"));
    EXPECT_EQ(terminal.Shown(), "screen");

    const Result<TerminalInput> nothing = session.Wait(-1, std::chrono::milliseconds(0));
    ASSERT_TRUE(nothing) << nothing.Failure().Message();
    EXPECT_EQ(nothing.Value().Bytes, "");
    terminal.Type("k");
    const Result<TerminalInput> typed = session.Wait(-1, std::chrono::milliseconds(1000));
    ASSERT_TRUE(typed) << typed.Failure().Message();
    EXPECT_EQ(typed.Value().Bytes, "k");
    EXPECT_FALSE(typed.Value().HungUp);
  }
  EXPECT_EQ(terminal.Shown(), "\x1b[0m") << "the restore bytes, once";
  EXPECT_NE(terminal.LocalModes() & ICANON, 0u) << "the mode it was found in";
}

// The message that reaches standard error when the terminal goes away
// while a screen is drawn.
TEST(TerminalSessionTest, AWriteToATerminalThatIsGoneFailsWithItsReason) {
  PseudoTerminal terminal;
  if (!terminal.Ready()) GTEST_SKIP() << "no pseudo-terminal here";
  Result<TerminalSession> session = TerminalSession::Open(terminal.Slave(), terminal.Slave(), "\x1b[0m");
  ASSERT_TRUE(session) << session.Failure().Message();
  terminal.CloseMaster();
  const Status written = session.Value().Write("screen");
  ASSERT_FALSE(written);
  EXPECT_EQ(written.Failure().Message(),
            "cannot write to the terminal: " + std::error_code(EIO, std::generic_category()).message());
  const Result<TerminalInput> waited = session.Value().Wait(-1, std::chrono::milliseconds(0));
  ASSERT_TRUE(waited) << "a hang-up is no failure: " << waited.Failure().Message();
  EXPECT_TRUE(waited.Value().HungUp);
  const Status restored = session.Value().Restore();
  ASSERT_FALSE(restored) << "the restore bytes could not go out";
  EXPECT_EQ(restored.Failure().Message(), written.Failure().Message());
  EXPECT_TRUE(session.Value().Restore()) << "only the first call acts";
}

// Standard output a terminal, but no terminal to read keys from (a job
// started without one): the run goes on without a terminal, so this must
// be a failure, not a session.
TEST(TerminalSessionTest, WithNoControllingTerminalOpeningFailsAndNamesIt) {
  int report[2];
  ASSERT_EQ(::pipe(report), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(report[0]);
    ::setsid();  // a session of its own has no controlling terminal
    const int input = ::open("/dev/null", O_RDWR);
    const Result<TerminalSession> session = TerminalSession::Open(input, input, "");
    const std::string said = session ? "opened" : session.Failure().Message();
    const ssize_t written = ::write(report[1], said.data(), said.size());
    ::_exit(written == ssize_t(said.size()) ? 0 : 1);
  }
  ::close(report[1]);
  std::string said;
  char buffer[256];
  for (ssize_t count; (count = ::read(report[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(count));
  ::close(report[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(said, "cannot open the terminal /dev/tty: " + std::error_code(ENXIO, std::generic_category()).message());
}

}  // namespace
}  // namespace quill

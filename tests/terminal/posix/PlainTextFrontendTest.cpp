#include "terminal/PlainTextFrontend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <system_error>

#include "platform/NonBlockingPipe.h"
#include "screen/ProgramExit.h"

namespace quill {
namespace {

// The read end of a pipe the front end writes into.
class Capture {
 public:
  Capture() {
    if (!OpenNonBlockingPipe(ends_)) ADD_FAILURE() << "pipe";
  }
  ~Capture() {
    ::close(ends_[0]);
    ::close(ends_[1]);
  }
  int WriteFd() const { return ends_[1]; }
  std::string Take() const {
    std::string out;
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(ends_[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(count));
    return out;
  }

 private:
  int ends_[2] = {-1, -1};
};

ScreenModel ScreenWithText() {
  ScreenModel screen;
  screen.SetCurrentAttr(0x1E);
  screen.MoveTo(3, 2);
  screen.Write("DoNe.");
  screen.MoveTo(1, 4);
  screen.Write("esc \x1b[2J here   ");
  screen.MoveTo(1, 6);  // rows below stay empty and are left out
  return screen;
}

TEST(PlainTextFrontendTest, WritesNothingUntilFinishThenTheScreenAsPlainText) {
  Capture capture;
  PlainTextFrontend frontend(capture.WriteFd());
  ScreenModel screen = ScreenWithText();
  frontend.Present(screen);
  frontend.Bell();
  EXPECT_EQ(capture.Take(), "");

  frontend.Finish(screen);
  EXPECT_EQ(capture.Take(), "\n  DoNe.\n\nesc ←[2J here\n");
  frontend.Finish(screen);
  EXPECT_EQ(capture.Take(), "") << "the screen is printed once";
}

TEST(PlainTextFrontendTest, AskingToWaitForAKeyEndsTheRunWithAMessage) {
  PlainTextFrontend frontend(STDOUT_FILENO);
  EXPECT_FALSE(frontend.HasKeyboard());
  EXPECT_EQ(frontend.ReadKey(false), std::nullopt);
  try {
    frontend.ReadKey(true);
    FAIL() << "ReadKey(true) returned";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.ExitCode, 1);
    EXPECT_EQ(exit.Stop, StopRequest::None);
    EXPECT_EQ(exit.Message, "quill: this mode needs a terminal to read keys");
  }
}

TEST(PlainTextFrontendTest, AFailedWriteOfTheScreenIsReported) {
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) GTEST_SKIP() << "no /dev/full here";
  PlainTextFrontend frontend(full);
  try {
    frontend.Finish(ScreenWithText());
    ADD_FAILURE() << "a write to /dev/full passed as done";
  } catch (const std::system_error& error) {
    EXPECT_EQ(error.code(), std::errc::no_space_on_device);
  }
  ::close(full);
}

int gOwnHandlerCalls = 0;
extern "C" void CountCall(int) { ++gOwnHandlerCalls; }

TEST(PlainTextFrontendTest, StopSignalsAreTakenOnceAndTheOldHandlersComeBack) {
  struct sigaction own {};
  own.sa_handler = CountCall;
  sigemptyset(&own.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGTERM, &own, &before), 0);
  {
    PlainTextFrontend frontend(STDOUT_FILENO);
    EXPECT_EQ(frontend.TakeStopRequest(), StopRequest::None);
    for (const int signal : {SIGTERM, SIGHUP, SIGQUIT, SIGINT}) {
      ASSERT_EQ(std::raise(signal), 0);
      EXPECT_EQ(frontend.TakeStopRequest(), StopRequestOfSignal(signal));
      EXPECT_EQ(frontend.TakeStopRequest(), StopRequest::None) << "signal " << signal << " taken twice";
    }
    EXPECT_THROW(PlainTextFrontend second(STDOUT_FILENO), std::logic_error) << "two watches at once";
  }
  EXPECT_EQ(gOwnHandlerCalls, 0);
  ASSERT_EQ(std::raise(SIGTERM), 0);
  EXPECT_EQ(gOwnHandlerCalls, 1) << "the handler from before was not put back";
  ASSERT_EQ(::sigaction(SIGTERM, &before, nullptr), 0);
}

}  // namespace
}  // namespace quill

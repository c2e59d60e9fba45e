/*
 * Checks the front end for output that is not a terminal by handing it the write end of a pipe and
 * reading back what arrived. Nothing may come out before Finish, which prints the screen once in
 * the chosen glyph encoding. A wait for a key or a failed write must surface as ProgramExit with
 * code 1. The last test raises real signals in the test process, so it depends on the order in
 * which handlers are installed and put back.
 */
#include "terminal/PlainTextFrontend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <system_error>
#include <utility>

#include "platform/NonBlockingPipe.h"
#include "screen/ProgramExit.h"
#include "terminal/AsciiStandIns.h"

namespace quill {
namespace {

// The read end of a pipe the front end writes into.
class Capture {
 public:
  Capture() {
    const Result<PipeEnds> opened = OpenNonBlockingPipe();
    if (opened)
      ends_ = opened.Value();
    else
      ADD_FAILURE() << opened.Failure().Message();
  }
  ~Capture() {
    ::close(ends_.Read);
    ::close(ends_.Write);
  }
  int WriteFd() const { return ends_.Write; }
  // Hands over what was written since the last call. This object keeps the write end open, so an
  // empty pipe never reads as end of file; the loop ends because the non-blocking read fails
  // instead, and on a blocking pipe it would hang.
  std::string Take() const {
    std::string out;
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(ends_.Read, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(count));
    return out;
  }

 private:
  PipeEnds ends_;
};

// Covers the layout cases: empty rows above and between texts, an indent, a raw escape byte and
// trailing blanks.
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
  // Row 1 is empty, column 3 of row 2 gives two spaces, and row 3 is empty. Row 4 loses its
  // trailing blanks, and its escape byte comes out as an arrow, so a terminal showing the output
  // would not act on it.
  EXPECT_EQ(capture.Take(), "\n  DoNe.\n\nesc ←[2J here\n");
  frontend.Finish(screen);
  EXPECT_EQ(capture.Take(), "") << "the screen is printed once";
}

// The final screen of a nightly run goes out in the set a terminal here
// would get: the box and block glyphs as stand-ins or as the PC's bytes.
TEST(PlainTextFrontendTest, TheScreenIsPrintedInTheCharacterSetChosen) {
  ScreenModel screen;
  screen.Write(std::string_view("\xFE\xF0QuiLL\xC4 \x1b"));
  // Appended, not "text" + std::string: g++ 12 for 32-bit Arm warns of a bogus overlap there.
  const std::string escape = std::string(1, AsciiStandIn(0x1B)) + "\n";
  const std::pair<GlyphEncoding, std::string> cases[] = {
      {GlyphEncoding::Utf8(), "■≡QuiLL─ ←\n"},
      {GlyphEncoding::Ascii(), std::string("#=QuiLL- ").append(escape)},
      {GlyphEncoding::Cp437(), std::string("\xFE\xF0QuiLL\xC4 ").append(escape)},
  };
  // Each encoding needs its own front end, because Finish prints once per object.
  for (const auto& [glyphs, printed] : cases) {
    Capture capture;
    PlainTextFrontend frontend(capture.WriteFd(), glyphs);
    frontend.Finish(screen);
    EXPECT_EQ(capture.Take(), printed);
  }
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
    // FAIL would return from the test here and skip the close below.
    ADD_FAILURE() << "a write to /dev/full passed as done";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.ExitCode, 1);
    EXPECT_EQ(exit.Stop, StopRequest::None);
    EXPECT_EQ(exit.Message,
              "quill: cannot write the screen: " + std::make_error_code(std::errc::no_space_on_device).message());
  }
  ::close(full);
}

int gOwnHandlerCalls = 0;
// Stands for a handler installed before the front end; raise returns after the handler has run, so
// the count can be read straight away.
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
      // The default action of each of these signals would end the test process, so getting past
      // this line already shows that the front end's handler is in place.
      ASSERT_EQ(std::raise(signal), 0);
      EXPECT_EQ(frontend.TakeStopRequest(), StopRequestOfSignal(signal));
      EXPECT_EQ(frontend.TakeStopRequest(), StopRequest::None) << "signal " << signal << " taken twice";
    }
    try {
      // The constructor itself must throw while the first front end is alive.
      PlainTextFrontend second(STDOUT_FILENO);
      ADD_FAILURE() << "two watches at once";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.ExitCode, 1);
      EXPECT_EQ(exit.Message, "quill: cannot install a signal handler: " +
                                  std::make_error_code(std::errc::device_or_resource_busy).message());
    }
    ASSERT_EQ(std::raise(SIGTERM), 0);
    EXPECT_EQ(frontend.TakeStopRequest(), StopRequest::Terminate) << "the refused watch took the first one's signals";
  }
  EXPECT_EQ(gOwnHandlerCalls, 0);
  // The first front end is gone by now, so this signal must reach CountCall; with the default
  // action put back instead, the process would end here.
  ASSERT_EQ(std::raise(SIGTERM), 0);
  EXPECT_EQ(gOwnHandlerCalls, 1) << "the handler from before was not put back";
  // Later tests in this process get the handling of SIGTERM they started with.
  ASSERT_EQ(::sigaction(SIGTERM, &before, nullptr), 0);
}

}  // namespace
}  // namespace quill

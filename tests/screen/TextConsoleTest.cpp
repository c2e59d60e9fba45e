/*
 * Drives a TextConsole against a scripted front end and a virtual clock, so keys, bells, stop
 * requests and waits are checked without real input or real time. A test queues input on the front
 * end, calls the console, then reads the effect from the screen model, the front end's counters or
 * the clock's list of pauses. A stop request surfaces as a ProgramExit exception out of the
 * console call. The last two tests pin the pacing rule, by which a pause is measured from the end
 * of the previous one.
 */
#include "screen/TextConsole.h"

#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "screen/ProgramExit.h"
#include "screen/ScreenDump.h"
#include "support/HeadlessFrontend.h"
#include "support/VirtualClock.h"

namespace quill {
namespace {

class TextConsoleTest : public ::testing::Test {
 protected:
  HeadlessFrontend frontend;
  VirtualClock clock;
  // Declared last because its initializer uses the two members above: they exist before the
  // console and outlive it.
  TextConsole console{frontend, clock};
};

TEST_F(TextConsoleTest, AnExtendedKeyComesAsZeroThenItsScanCode) {
  frontend.PushKeys({Key::Char('a'), Key::Scan(ScanCode::Up), Key::Char(KeyChar::Enter)});
  EXPECT_EQ(console.WaitKey(), 'a');
  // One extended key takes two reads. The 0 says that a scan code follows, so a caller that stops
  // after the 0 would take the scan code for an ordinary character later.
  EXPECT_EQ(console.WaitKey(), 0);
  EXPECT_TRUE(console.KeyWaiting());  // the pending scan code counts as waiting
  EXPECT_EQ(console.WaitKey(), ScanCode::Up);
  EXPECT_EQ(console.WaitKey(), KeyChar::Enter);
  EXPECT_FALSE(console.KeyWaiting());
}

TEST_F(TextConsoleTest, KeyWaitingConsumesNothing) {
  frontend.PushKeys({Key::Scan(ScanCode::F1)});
  EXPECT_TRUE(console.KeyWaiting());
  EXPECT_TRUE(console.KeyWaiting());
  EXPECT_EQ(console.WaitKey(), 0);
  EXPECT_EQ(console.WaitKey(), ScanCode::F1);
  // The two calls to KeyWaiting left the single key in place, and both halves have now been read.
  // A further read finds the script empty, which raises an exception instead of blocking the test.
  EXPECT_THROW(console.WaitKey(), KeyScriptExhausted);
}

TEST_F(TextConsoleTest, WriteLineEndsWithCarriageReturnAndLineFeed) {
  console.MoveTo(10, 4);
  console.WriteLine("abc");
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(console.CursorRow(), 5);
  // Column 10 is offset 9 in the row's text, as columns count from 1 and string offsets from 0.
  EXPECT_EQ(RowText(console.Screen(), 4).substr(9, 3), "abc");
  console.WriteLine();
  EXPECT_EQ(console.CursorRow(), 6);
}

TEST_F(TextConsoleTest, EveryVisibleOperationIsShownBeforeItReturns) {
  const int before = frontend.Presents();
  console.WriteText("x");
  EXPECT_GT(frontend.Presents(), before);
  // The count is taken afresh so that MoveTo has to present by itself; moving the cursor counts as
  // a visible change even though no cell differs.
  const int afterWrite = frontend.Presents();
  console.MoveTo(3, 3);
  EXPECT_GT(frontend.Presents(), afterWrite);
}

TEST_F(TextConsoleTest, BellsReachTheFrontEnd) {
  console.WriteText("\a\a");
  console.WriteChar(7);
  EXPECT_EQ(frontend.Bells(), 3);
  // A bell is an action and not a glyph, so neither the string nor the single character moves the
  // cursor.
  EXPECT_EQ(console.CursorColumn(), 1);
}

// The break is noticed at the start of the next console call, before its text goes out. The cursor
// stands at column 5, so the mark fills columns 5 and 6, and the blank in column 7 shows that
// nothing of the text followed it.
TEST_F(TextConsoleTest, CtrlBreakWritesCaretCAndEndsWith255) {
  console.MoveTo(5, 10);
  frontend.PushKeys({Key::Char('q')});
  frontend.RaiseStop(StopRequest::Break);
  try {
    console.WriteText("never");
    FAIL() << "expected the program to end";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.ExitCode, 255);
    // A break ends the program through its exit code, so no signal is passed on; compare the
    // termination signals below, which carry their request in Stop.
    EXPECT_EQ(exit.Stop, StopRequest::None);
  }
  EXPECT_EQ(RowText(console.Screen(), 10).substr(4, 3), "^C ");
  EXPECT_EQ(console.CursorRow(), 11);
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(frontend.KeysLeft(), 0u);  // the keyboard buffer was emptied
}

TEST_F(TextConsoleTest, CtrlBreakWhileWaitingForAKeyEndsTheProgram) {
  // Queued ahead of the key, so the stop turns up during the wait and WaitKey must throw instead
  // of returning 'x'.
  frontend.PushStop(StopRequest::Break);
  frontend.PushKeys({Key::Char('x')});
  try {
    console.WaitKey();
    FAIL() << "expected the program to end";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.ExitCode, 255);
  }
}

TEST_F(TextConsoleTest, TerminationSignalsEndTheProgramBySignal) {
  // One console serves all three requests, so each has to be used up when it is reported; a
  // leftover one would make the next round see the wrong value.
  for (const StopRequest stop : {StopRequest::Terminate, StopRequest::HangUp, StopRequest::Quit}) {
    frontend.RaiseStop(stop);
    try {
      console.Pause(std::chrono::milliseconds(50));
      FAIL() << "expected the program to end";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.Stop, stop);
    }
  }
  // The stop is checked before the clock is asked to wait, so none of the three calls leaves a
  // pause behind.
  EXPECT_TRUE(clock.Pauses().empty());
}

TEST_F(TextConsoleTest, PausesGoThroughTheClock) {
  console.Pause(std::chrono::milliseconds(50));
  console.Pause(std::chrono::milliseconds(0));
  // A pause of zero still reaches the clock and is recorded, though it adds nothing to the elapsed
  // time.
  ASSERT_EQ(clock.Pauses().size(), 2u);
  EXPECT_EQ(clock.Pauses()[0], std::chrono::milliseconds(50));
  EXPECT_EQ(clock.Elapsed(), std::chrono::milliseconds(50));
}

TEST_F(TextConsoleTest, DrawingBetweenPausesDoesNotAddUp) {
  using std::chrono::milliseconds;
  // Each step draws for 20 ms before its 50 ms pause: the steps keep to
  // 50 ms each from the first pause on.
  clock.Advance(milliseconds(20));
  for (int step = 0; step < 10; ++step) {
    if (step > 0) clock.Advance(milliseconds(20));
    console.Pause(milliseconds(50));
  }
  // The first pause runs from 20 to 70 ms. The second step draws until 90 and is due at 120, so it
  // waits 30, and so on: 20 + 50 + 9 * (20 + 30) = 520.
  EXPECT_EQ(clock.Elapsed(), milliseconds(20 + 10 * 50));
  const std::vector<milliseconds> waits(clock.Pauses().begin() + 1, clock.Pauses().end());
  EXPECT_EQ(clock.Pauses().front(), milliseconds(50));
  EXPECT_EQ(waits, std::vector<milliseconds>(9, milliseconds(30)));
}

TEST_F(TextConsoleTest, APauseMoreThanAStepLateStartsAfreshInsteadOfCatchingUp) {
  using std::chrono::milliseconds;
  struct Case {
    int LateMs;  // time that passed since the last pause ended
    int WaitMs;  // how long the next 50 ms pause then waits
  };
  // The limit is inclusive. At 50 ms late the step is due exactly now and waits 0; at 51 it is
  // overdue, so the pause runs its full 50 ms from the present moment.
  const Case cases[] = {{0, 50}, {20, 30}, {50, 0}, {51, 50}, {5000, 50}};
  for (const Case& c : cases) {
    // Pacing carries over from one pause to the next, so every case needs its own clock and
    // console to begin without a previous pause.
    VirtualClock paced;
    TextConsole timed(frontend, paced);
    timed.Pause(milliseconds(50));
    paced.Advance(milliseconds(c.LateMs));
    timed.Pause(milliseconds(50));
    timed.Pause(milliseconds(50));
    ASSERT_EQ(paced.Pauses().size(), 3u);
    EXPECT_EQ(paced.Pauses()[1], milliseconds(c.WaitMs)) << c.LateMs << " ms late";
    // The count goes on from the step that waited.
    EXPECT_EQ(paced.Pauses()[2], milliseconds(50)) << c.LateMs << " ms late";
  }
}

}  // namespace
}  // namespace quill

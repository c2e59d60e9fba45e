/*
 * Checks when emulated video hardware makes a change visible and how it keeps time. Port writes,
 * BIOS calls and retraces go through the VideoHardware owned by a console, and the tests watch the
 * front end's present count, the screen model and the virtual clock. A pending break must end the
 * program before the requested operation has any effect.
 */
#include "screen/VideoHardware.h"

#include <gtest/gtest.h>

#include "screen/ProgramExit.h"
#include "screen/TextConsole.h"
#include "support/HeadlessFrontend.h"
#include "support/VirtualClock.h"

namespace quill {
namespace {

class VideoHardwareTest : public ::testing::Test {
 protected:
  HeadlessFrontend frontend;
  VirtualClock clock;
  TextConsole console{frontend, clock};
  // Refers into the console, so it must stay declared after it.
  VideoHardware& video = console.Video();
};

TEST_F(VideoHardwareTest, CursorWritesShowAtOncePaletteWritesWaitForTheRetrace) {
  struct Case {
    std::uint16_t Port;
    bool Shown;
  };
  const Case cases[] = {
      {VgaPort::DacReadIndex, false},   {VgaPort::DacWriteIndex, false},      {VgaPort::DacData, false},
      {VgaPort::ColourCrtcIndex, true}, {VgaPort::ColourCrtcIndex + 1, true},
  };
  for (const Case& c : cases) {
    // Counted per write, so each port is judged alone: the cursor ports must present exactly once
    // and the palette ports not at all.
    const int before = frontend.Presents();
    video.OutPort(c.Port, 0);
    EXPECT_EQ(frontend.Presents() - before, c.Shown ? 1 : 0) << std::hex << c.Port;
  }
  const int before = frontend.Presents();
  video.WaitRetrace();
  EXPECT_EQ(frontend.Presents() - before, 1) << "a retrace shows the palette";
}

TEST_F(VideoHardwareTest, ABreakBeforeTheBiosCallOrTheRetraceEndsTheProgramFirst) {
  // Written straight into the screen model, so the text is in place before a stop is raised and
  // serves as the witness that the mode set never ran.
  console.Screen().Write("kept");
  for (const bool retrace : {false, true}) {
    frontend.RaiseStop(StopRequest::Break);
    try {
      if (retrace) {
        video.WaitRetrace();
      } else {
        video.VideoInterrupt(0x0003);
      }
      ADD_FAILURE() << (retrace ? "the retrace" : "the BIOS call") << " went on";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.ExitCode, 255);
    }
  }
  EXPECT_EQ(clock.Retraces(), 0);
  EXPECT_EQ(console.Screen().CellAt(1, 1).Glyph, 'k') << "no mode set cleared the screen";
}

TEST_F(VideoHardwareTest, RetracesKeepTheFrameRateWhereEachStepTakesPartOfAFrame) {
  using std::chrono::milliseconds;
  clock.Advance(milliseconds(3));
  video.WaitRetrace();
  EXPECT_EQ(clock.Elapsed(), Clock::FramePeriod);  // the first one comes at the next frame
  // Starts at 1 because the first retrace has already happened. Each 10 ms step ends inside the
  // current frame, so 64 retraces take 64 frames and the drawing time adds nothing.
  for (int step = 1; step < 64; ++step) {
    clock.Advance(milliseconds(10));
    video.WaitRetrace();
  }
  EXPECT_EQ(clock.Retraces(), 64);
  EXPECT_EQ(clock.Elapsed(), 64 * Clock::FramePeriod);

  // After a stall the next retrace is the display's next one, a frame at most.
  clock.Advance(milliseconds(500));
  const std::chrono::nanoseconds stalled = clock.Elapsed();
  video.WaitRetrace();
  EXPECT_GT(clock.Elapsed(), stalled);
  EXPECT_LE(clock.Elapsed(), stalled + Clock::FramePeriod);
  // Retraces stay on multiples of the frame period counted from the clock's start; a stall does
  // not shift that grid.
  EXPECT_EQ(clock.Elapsed() % Clock::FramePeriod, std::chrono::nanoseconds{0});
}

}  // namespace
}  // namespace quill

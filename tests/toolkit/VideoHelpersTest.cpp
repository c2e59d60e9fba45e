/*
 * Checks the helpers for palette fades, DAC entries, cursor shape and text mode against the screen
 * model of a headless console. A test calls a helper on the console, then reads the outcome from
 * the model or from the clock, which counts the retraces that pace a fade. Changes build up within
 * a test, so a palette or cursor stays as it was left until a later call replaces it.
 */
#include "toolkit/VideoHelpers.h"

#include <gtest/gtest.h>

#include "screen/VideoHardware.h"
#include "support/HeadlessFrontend.h"
#include "support/VirtualClock.h"

namespace quill {
namespace {

class VideoHelpersTest : public ::testing::Test {
 protected:
  HeadlessFrontend frontend;
  VirtualClock clock;
  TextConsole console{frontend, clock};
  // Refers into console, so it has to be declared after it.
  ScreenModel& screen = console.Screen();
};

TEST_F(VideoHelpersTest, FadeOutTakesEveryEntryButTheFirstToBlack) {
  // A colour other than black, since a black entry 0 could not show whether the fade spares it.
  // Entry 255 starts at the largest component value, 63, and so needs the most steps.
  screen.SetDacEntry(0, Rgb6{5, 6, 7});
  screen.SetDacEntry(255, Rgb6{63, 63, 63});
  screen.MoveTo(3, 3);
  screen.Write("kept");
  FadeOut(console);
  // An int, because a std::uint8_t never reaches 256 and the loop would not end.
  for (int entry = 1; entry < 256; ++entry) {
    ASSERT_EQ(screen.DacEntry(static_cast<std::uint8_t>(entry)), (Rgb6{0, 0, 0})) << entry;
  }
  EXPECT_EQ(screen.DacEntry(0), (Rgb6{5, 6, 7}));
  EXPECT_EQ(screen.CellAt(3, 3).Glyph, 'k');
  EXPECT_EQ(clock.Retraces(), 64);
}

TEST_F(VideoHelpersTest, FadeStepsEachComponentDownByOnePerRetrace) {
  // One retrace per step: count the steps by stopping the fade through a
  // clock that samples the entry at every retrace.
  struct SamplingClock final : Clock {
    ScreenModel* Screen = nullptr;
    std::vector<Rgb6> Samples;
    std::chrono::nanoseconds Now() override { return {}; }
    void PauseUntil(std::chrono::nanoseconds) override {}
    void RetraceAt(std::chrono::nanoseconds) override { Samples.push_back(Screen->DacEntry(9)); }
  } sampling;
  // The screen to be sampled does not exist until its console is built. Until then the pointer
  // names the fixture's screen, so that a retrace during construction would not meet a null
  // pointer.
  sampling.Screen = &screen;
  TextConsole sampled(frontend, sampling);
  sampled.Screen().SetDacEntry(9, Rgb6{10, 0, 63});
  sampling.Screen = &sampled.Screen();
  FadeOut(sampled);
  ASSERT_EQ(sampling.Samples.size(), 64u);
  // A sample is taken before the step that belongs to it, so sample n holds each component less n,
  // stopped at 0. In sample 10 the 10 has become 0 and the 63 is 53, while the middle 0 has not
  // wrapped around.
  EXPECT_EQ(sampling.Samples[0], (Rgb6{10, 0, 63}));
  EXPECT_EQ(sampling.Samples[10], (Rgb6{0, 0, 53}));
  EXPECT_EQ(sampling.Samples[63], (Rgb6{0, 0, 0}));
  EXPECT_EQ(sampled.Screen().DacEntry(9), (Rgb6{0, 0, 0}));
}

TEST_F(VideoHelpersTest, FadeOutOnABlackPaletteStillWaitsSixtyFourRetraces) {
  // A fade that stopped as soon as every entry was black would fail here.
  for (int entry = 0; entry < 256; ++entry) screen.SetDacEntry(static_cast<std::uint8_t>(entry), Rgb6{});
  FadeOut(console);
  EXPECT_EQ(clock.Retraces(), 64);
}

TEST_F(VideoHelpersTest, WhereNothingIsShownTheFadeEndsAsItWouldWithoutItsSteps) {
  HeadlessFrontend unseen;
  unseen.SetShowsScreens(false);
  TextConsole quiet(unseen, clock);
  for (TextConsole* faded : {&console, &quiet}) {
    faded->Screen().SetDacEntry(9, Rgb6{10, 0, 63});
    faded->Screen().SetDacEntry(200, Rgb6{63, 1, 30});
  }
  FadeOut(console);
  // Both consoles share one clock whose count runs on, so the value between the two fades is kept
  // for comparison.
  const int shownRetraces = clock.Retraces();
  FadeOut(quiet);
  EXPECT_EQ(shownRetraces, 64);
  EXPECT_EQ(clock.Retraces(), shownRetraces) << "the unseen fade waits for no retrace";
  EXPECT_EQ(unseen.Presents(), 0);
  for (int entry = 0; entry < 256; ++entry) {
    const auto index = static_cast<std::uint8_t>(entry);
    ASSERT_EQ(quiet.Screen().DacEntry(index), screen.DacEntry(index)) << entry;
  }
  // The DAC's write index stands where the steps leave it: the next
  // colour written goes to entry 0 in both.
  for (TextConsole* faded : {&console, &quiet}) {
    // Three writes make one entry. No index is written first, so the colour lands wherever the
    // fade left the index.
    for (int part = 0; part < 3; ++part) faded->Video().OutPort(VgaPort::DacData, 5);
    EXPECT_EQ(faded->Screen().DacEntry(0), (Rgb6{5, 5, 5}));
  }
}

TEST_F(VideoHelpersTest, DacEntriesReadBackWhatWasWritten) {
  WriteDacEntry(console, 42, Rgb6{1, 2, 3});
  EXPECT_EQ(ReadDacEntry(console, 42), (Rgb6{1, 2, 3}));
  // Read from the model as well, since a write and a read with the same mistake would still agree
  // with each other.
  EXPECT_EQ(screen.DacEntry(42), (Rgb6{1, 2, 3}));
}

TEST_F(VideoHelpersTest, RestoreCursorShowsTheCursorAfterHideAndAfterEdit) {
  HideCursor(console);
  EXPECT_EQ(screen.CursorShape(), CursorLook::Hidden);
  RestoreCursor(console);
  EXPECT_EQ(screen.CursorShape(), CursorLook::Default);
  EditCursor(console);
  EXPECT_EQ(screen.CursorStartRegister(), 1);
  EXPECT_EQ(screen.CursorEndRegister(), 8);
  EXPECT_EQ(screen.CursorShape(), CursorLook::Block);
  RestoreCursor(console);
  EXPECT_EQ(screen.CursorShape(), CursorLook::Default);
}

TEST_F(VideoHelpersTest, HideCursorFindsTheControllerThroughTheBiosDataAreaEachTime) {
  HideCursor(console);
  EXPECT_EQ(screen.CursorShape(), CursorLook::Hidden);
  // The cursor must be visible again, or the hide that misses below could not be told from one
  // that worked.
  RestoreCursor(console);
  // With the monochrome port in the data area the writes go to 3B4h, where
  // this colour adapter does not answer: the cursor stays visible.
  console.Video().Bios().CrtcPort = VgaPort::MonoCrtcIndex;
  HideCursor(console);
  EXPECT_EQ(screen.CursorShape(), CursorLook::Default);
  console.Video().Bios().CrtcPort = VgaPort::ColourCrtcIndex;
  HideCursor(console);
  EXPECT_EQ(screen.CursorShape(), CursorLook::Hidden);
}

TEST_F(VideoHelpersTest, SetTextModeClearsTheScreenAndBringsThePaletteBack) {
  screen.Write("text");
  FadeOut(console);
  HideCursor(console);
  // Changed only after HideCursor, which would otherwise write to the port that does not answer
  // and leave the cursor visible.
  console.Video().Bios().CrtcPort = VgaPort::MonoCrtcIndex;
  SetTextMode(console);
  EXPECT_EQ(screen.CellAt(1, 1), (Cell{' ', 7}));
  EXPECT_EQ(screen.TextColour(7), (Rgb6{42, 42, 42}));
  EXPECT_EQ(screen.CursorShape(), CursorLook::Default);
  EXPECT_EQ(console.Video().Bios().CrtcPort, VgaPort::ColourCrtcIndex) << "the mode set rewrites the data area";
}

}  // namespace
}  // namespace quill

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "screen/ScreenModel.h"
#include "support/ScriptedWindowsConsole.h"
#include "terminal/SizeNotice.h"
#include "terminal/windowsconsole/WindowsConsoleFrontend.h"

namespace quill {
namespace {

using namespace test_support;

// What asks for fewer rows than the screen (the viewer) works in a window
// of 80x24: a surface of its rows, and the last screen as far as it fits.
TEST(WindowsConsoleFrontendTest, AWindowOfFewerRowsServesWhatAsksForFewer) {
  for (const char* path : {"cells", "vt"}) {
    SCOPED_TRACE(path);
    ConsoleLog log;
    log.Window = {ScreenModel::Columns, 24};
    Harness harness(path, log);
    EXPECT_EQ(harness.frontend->SurfaceRows(), ScreenModel::Rows);  // the screen's notice stands
    harness.frontend->SetFewestRows(5);
    ASSERT_EQ(harness.frontend->SurfaceRows(), 24);
    ScreenModel screen;
    TallSurface surface(24);
    surface.At(1, 24) = Cell{'Z', 0x70};
    harness.frontend->PresentSurface(screen, surface);
    EXPECT_EQ(log.Bytes.find("needs a window"), std::string::npos);
    screen.MoveTo(1, 24);
    screen.Write(std::string_view("LAST"));
    screen.MoveTo(1, 25);
    screen.Write(std::string_view("BELOW"));
    log.Rows.clear();
    log.Bytes.clear();
    harness.frontend->Finish(screen);
    if (std::string_view(path) == "cells") {
      ASSERT_EQ(log.Rows.size(), 24u);
      EXPECT_EQ(log.Rows.back().first, 23);
      EXPECT_EQ(Narrow(log.Rows.back().second).substr(0, 5), "LAST ");
    } else {
      EXPECT_NE(log.Bytes.find("LAST"), std::string::npos);
      EXPECT_EQ(log.Bytes.find("BELOW"), std::string::npos);
    }
  }
  // Fewer still: the notice names what is needed.
  ConsoleLog log;
  log.Window = {ScreenModel::Columns, 4};
  Harness harness("vt", log);
  harness.frontend->SetFewestRows(5);
  harness.frontend->PresentSurface(ScreenModel{}, TallSurface{});
  EXPECT_EQ(log.Bytes, SizeNotice(TerminalSize{ScreenModel::Columns, 4}, 5));
  EXPECT_NE(log.Bytes.find("80 x 5;"), std::string::npos);
}

TEST(WindowsConsoleFrontendTest, ASmallWindowShowsTheNoticeDropsKeysAndRepaintsWhenLargeAgain) {
  ConsoleLog log;
  log.Window = {70, 20};
  Harness harness("cells", log);
  ScreenModel screen;
  screen.Write(std::string_view("SaVe & QuiT"));
  harness.frontend->Present(screen);
  // The whole window, and nothing of the screen.
  ASSERT_EQ(log.Rows.size(), 20u);
  EXPECT_EQ(Narrow(log.Rows[0].second), "quill needs a window of 80 x 25; this one is 70 x 20. Make it larger  ");
  EXPECT_EQ(Narrow(log.Rows[1].second), "to see the screen." + std::string(52, ' '));
  EXPECT_EQ(Narrow(log.Rows[19].second), std::string(70, ' '));
  EXPECT_EQ(log.Cursors.back(), (ConsoleCursor{18, 1, true, 25}));
  // Drawing goes on behind the notice without a write.
  log.Rows.clear();
  screen.Write(std::string_view(" more"));
  harness.frontend->Present(screen);
  EXPECT_TRUE(log.Rows.empty());

  // Typed while small: dropped; a change to another small size: the
  // notice anew; made large enough: the screen whole, and keys count.
  log.Input = {KeyDown(0x41, 0x1E, u'a'), ResizeTo(log, {60, 30}), KeyDown(0x42, 0x30, u'b'), ResizeTo(log, {100, 40}),
               KeyDown(0x43, 0x2E, u'c')};
  EXPECT_EQ(harness.frontend->ReadKey(true), Key::Char('c'));
  ASSERT_EQ(log.Rows.size(), 30u + ScreenModel::Rows);
  EXPECT_EQ(Narrow(log.Rows[0].second).substr(0, 53), "quill needs a window of 80 x 25; this one is 60 x 30.");
  EXPECT_EQ(Narrow(log.Rows[30].second).substr(0, 16), "SaVe & QuiT more");
  EXPECT_EQ(log.Rows[30].second.size(), static_cast<std::size_t>(ScreenModel::Columns));
}

TEST(WindowsConsoleFrontendTest, TheVtPathShowsTheSameNoticeAndFinishKeepsIt) {
  ConsoleLog log;
  log.Window = {70, 20};
  Harness harness("vt", log);
  ScreenModel screen;
  screen.Write(std::string_view("DoNe."));
  harness.frontend->Present(screen);
  EXPECT_EQ(log.Bytes, SizeNotice(TerminalSize{70, 20}));
  log.Bytes.clear();
  harness.frontend->Finish(screen);
  EXPECT_EQ(log.Bytes, TerminalRestoreSequence(true));  // no clipped screen over the notice
}
}  // namespace
}  // namespace quill

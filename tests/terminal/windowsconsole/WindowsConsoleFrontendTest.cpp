/*
 * Runs the console front end against a scripted console and compares what the log recorded. A test
 * fills the log with input, window sizes or failures, calls the front end, then looks at the rows,
 * bytes, calls and waits that resulted. Input has to be queued before a waiting ReadKey; a script
 * that runs dry raises the harness's stop condition, so the wait can end without a key. Both
 * output paths are covered, cell writes and escape sequences. The log must outlive the harness,
 * whose destruction still records a restore.
 */
#include "terminal/windowsconsole/WindowsConsoleFrontend.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <system_error>
#include <vector>

#include "platform/Signals.h"
#include "screen/ProgramExit.h"
#include "support/ScriptedWindowsConsole.h"
#include "terminal/SizeNotice.h"

namespace quill {
namespace {

using namespace test_support;

// Without a forced path, escape sequences are used when the mode was kept and the test escape left
// the cursor where it was. Forced words other than "cells" and "vt" count as unset.
TEST(ConsoleOutputPathTest, ForcedPathOrTheProbe) {
  struct Row {
    const char* Forced;
    ConsoleVtProbe Probe;
    ConsoleOutputPath Expected;
  };
  // The fields are ModeKept, then CursorMoved. A console that understands the escape swallows it
  // and the cursor stays; one that prints it as text moves the cursor.
  const ConsoleVtProbe windows10{true, false};
  const ConsoleVtProbe wine{true, true};
  const ConsoleVtProbe legacy{false, false};
  const Row rows[] = {
      {nullptr, windows10, ConsoleOutputPath::Vt},
      {nullptr, wine, ConsoleOutputPath::Cells},
      {nullptr, legacy, ConsoleOutputPath::Cells},
      {"", windows10, ConsoleOutputPath::Vt},
      {"cells", windows10, ConsoleOutputPath::Cells},
      {"vt", wine, ConsoleOutputPath::Vt},
      {"vt", legacy, ConsoleOutputPath::Vt},
      {"VT", wine, ConsoleOutputPath::Cells},  // only the exact words force
      {"ansi", windows10, ConsoleOutputPath::Vt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ChooseConsoleOutputPath(row.Forced, row.Probe), row.Expected)
        << (row.Forced ? row.Forced : "(unset)") << " kept " << row.Probe.ModeKept << " moved "
        << row.Probe.CursorMoved;
  }
}

// The recorded calls matter as much as the path: "cells" never touches the mode, "vt" skips the
// probe, a mode that does not hold is not probed, and a failed probe switches the mode off again.
TEST(WindowsConsoleFrontendTest, TheOutputPathIsForcedOrProbed) {
  struct Case {
    std::optional<std::string> Forced;
    bool ModeHolds;
    bool EscapeMoves;
    ConsoleOutputPath Path;
    std::vector<std::string> Calls;
  };
  const std::vector<Case> cases = {
      {std::nullopt, true, false, ConsoleOutputPath::Vt, {"enable vt", "probe"}},
      // Wine: the mode reads back, but the bytes land as text.
      {std::nullopt, true, true, ConsoleOutputPath::Cells, {"enable vt", "probe", "disable vt"}},
      {std::nullopt, false, false, ConsoleOutputPath::Cells, {"enable vt"}},
      {"cells", true, false, ConsoleOutputPath::Cells, {}},
      {"vt", true, true, ConsoleOutputPath::Vt, {"enable vt"}},
      {"nonsense", true, false, ConsoleOutputPath::Vt, {"enable vt", "probe"}},
  };
  for (const Case& c : cases) {
    ConsoleLog log;
    log.ModeHolds = c.ModeHolds;
    log.EscapeMoves = c.EscapeMoves;
    const Harness harness(c.Forced, log);
    EXPECT_EQ(harness.frontend->Path(), c.Path) << c.Forced.value_or("(unset)");
    // Compared while the harness lives, since destroying the front end adds a "restore" to the
    // calls.
    EXPECT_EQ(log.Calls, c.Calls) << c.Forced.value_or("(unset)");
  }
}

// A console that takes no more bytes ends the run with the reason on
// standard error; once the run is finishing there is nobody left to tell.
TEST(WindowsConsoleFrontendTest, AFailedWriteEndsTheRunExceptWhileFinishing) {
  ConsoleLog log;
  Harness harness("vt", log);
  // Set once the front end exists, so that Present is the call that has to report it.
  log.WriteFails = std::make_error_code(std::errc::broken_pipe);
  ScreenModel screen;
  try {
    harness.frontend->Present(screen);
    ADD_FAILURE() << "a failed write passed as done";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.ExitCode, 1);
    EXPECT_EQ(exit.Stop, StopRequest::None);
    EXPECT_EQ(exit.Message, "quill: cannot write the console: " + log.WriteFails.message());
  }
  // The write still fails here, but Finish must swallow the error and go on to the restore.
  EXPECT_NO_THROW(harness.frontend->Finish(screen));
  EXPECT_EQ(log.Calls.back(), "restore") << "the console is put back all the same";
}

TEST(WindowsConsoleFrontendTest, CellsGoOnlyWhereTheyChangedAndAResizeRepaintsAll) {
  ConsoleLog log;
  Harness harness("cells", log);
  ScreenModel screen;
  harness.frontend->Present(screen);
  // The first Present has no earlier picture to compare with, so every row is written.
  EXPECT_EQ(log.Rows.size(), static_cast<std::size_t>(ScreenModel::Rows));
  EXPECT_EQ(log.ColourTables, 1);
  EXPECT_TRUE(log.Bytes.empty());  // never an escape byte

  log.Rows.clear();
  screen.MoveTo(10, 3);
  screen.Write(std::string_view("\x01\xB0"));
  harness.frontend->Present(screen);
  ASSERT_EQ(log.Rows.size(), 1u);
  // The screen counts from 1 and the console from 0: row 3 becomes 2, and the cursor, at column 12
  // after two glyphs from column 10, becomes 11. Byte 01 is drawn as a glyph, not obeyed as a
  // control.
  EXPECT_EQ(log.Rows[0], (std::pair<int, std::u16string>{2, u"\u263A\u2591"}));
  EXPECT_EQ(log.Cursors.back(), (ConsoleCursor{11, 2, true, 25}));

  // One step of a fade: the colour table changes, no cell does.
  log.Rows.clear();
  screen.SetDacEntry(7, Rgb6{41, 41, 41});
  harness.frontend->Present(screen);
  EXPECT_TRUE(log.Rows.empty());
  EXPECT_EQ(log.ColourTables, 2);

  // A size change comes while a key is awaited.
  log.Input = {ConsoleInput{ConsoleInput::Kind::Resize}, KeyDown(0x41, 0x1E, u'a')};
  EXPECT_EQ(harness.frontend->ReadKey(true), Key::Char('a'));
  // Rows was empty before the read, so this full count comes from the repaint inside ReadKey,
  // which then went on to return the key.
  EXPECT_EQ(log.Rows.size(), static_cast<std::size_t>(ScreenModel::Rows));
}

TEST(WindowsConsoleFrontendTest, ATallerWindowTakesASurfaceOnBothPaths) {
  for (const char* path : {"cells", "vt"}) {
    SCOPED_TRACE(path);
    ConsoleLog log;
    Harness harness(path, log);
    // Heights up to the screen's own still report ScreenModel::Rows; a taller window reports its
    // real height.
    for (const int rows : {0, 20, 25}) {
      log.Window = {ScreenModel::Columns, rows};
      EXPECT_EQ(harness.frontend->SurfaceRows(), ScreenModel::Rows) << rows;
    }
    log.Window = {ScreenModel::Columns, 40};
    ASSERT_EQ(harness.frontend->SurfaceRows(), 40);
    ScreenModel screen;
    TallSurface surface(40);
    // Surface cells count from 1, so row 40 is console row 39 on the cells path, while the escape
    // sequence on the other path counts from 1 as well.
    surface.At(1, 40) = Cell{'Z', 0x70};
    harness.frontend->PresentSurface(screen, surface);
    if (std::string_view(path) == "cells") {
      ASSERT_EQ(log.Rows.size(), 40u);
      EXPECT_EQ(log.Rows.back().first, 39);
      EXPECT_EQ(log.Rows.back().second.front(), u'Z');
    } else {
      EXPECT_NE(log.Bytes.find("\x1b[40;1H"), std::string::npos);
      EXPECT_NE(log.Bytes.find("Z"), std::string::npos);
    }
    // A resize under a surface is a key for its owner, which draws it again.
    log.Input = {ConsoleInput{ConsoleInput::Kind::Resize}};
    EXPECT_EQ(harness.frontend->ReadKey(true), Key::Scan(WindowResizedScanCode));
    // The screen again: repainted whole.
    log.Rows.clear();
    log.Bytes.clear();
    harness.frontend->Present(screen);
    if (std::string_view(path) == "cells") {
      EXPECT_EQ(log.Rows.size(), static_cast<std::size_t>(ScreenModel::Rows));
    } else {
      // The erase also takes away what the 40-row surface left below the screen's last row.
      EXPECT_NE(log.Bytes.find("\x1b[2J"), std::string::npos);
    }
  }
}

TEST(WindowsConsoleFrontendTest, ABurstOfSizeChangesIsOneRepaintAndOneKeyForTheSurfacesOwner) {
  // A console that sends a size change for each write of its colour table
  // (wine) or a dragged window queues many; the keys typed behind them
  // must not wait for a repaint each.
  for (const bool surface : {true, false}) {
    SCOPED_TRACE(surface ? "surface" : "screen");
    ConsoleLog log;
    Harness harness("cells", log);
    ScreenModel screen;
    TallSurface tall(ScreenModel::Rows);
    if (surface) {
      harness.frontend->PresentSurface(screen, tall);
    } else {
      harness.frontend->Present(screen);
    }
    log.Rows.clear();
    for (int i = 0; i < 50; ++i) log.Input.push_back(ConsoleInput{ConsoleInput::Kind::Resize});
    log.Input.push_back(KeyDown(0x4A, 0x24, u'j'));
    for (int i = 0; i < 50; ++i) log.Input.push_back(ConsoleInput{ConsoleInput::Kind::Resize});
    log.Input.push_back(KeyDown(0x4A, 0x24, u'j'));
    std::vector<Key> expected{Key::Char('j'), Key::Char('j')};
    // Each burst of 50 collapses into one resize key ahead of the typed key, and a plain screen
    // gets no resize key at all.
    if (surface)
      expected = {Key::Scan(WindowResizedScanCode), Key::Char('j'), Key::Scan(WindowResizedScanCode), Key::Char('j')};
    for (const Key key : expected) EXPECT_EQ(harness.frontend->ReadKey(true), key);
    EXPECT_TRUE(log.Input.empty());
    // This holds for the surface too, although the test never presents it again: ReadKey repaints
    // by itself. A repaint per event would give 100 times ScreenModel::Rows instead of 2.
    EXPECT_EQ(log.Rows.size(), 2u * ScreenModel::Rows) << "one repaint per burst";
  }
}

TEST(WindowsConsoleFrontendTest, KeysRepeatsAndCtrlCAsAKey) {
  ConsoleLog log;
  Harness harness("cells", log);
  // The script holds a function key without a character, one record that repeats three times, a
  // key release that must yield nothing, Ctrl-C as character 03, and a key queued behind it.
  log.Input = {KeyDown(0x70, 0x3B, 0), KeyDown(0x41, 0x1E, u'a', 3),
               ConsoleInput{ConsoleInput::Kind::Key, ConsoleKeyEvent{false, 0x41, 0x1E, u'a', 0}, 1},
               KeyDown(0x43, 0x2E, u'\x03'), KeyDown(0x42, 0x30, u'b')};
  // Scan code 0x3B is 59; a key without a character is reported by its scan code.
  EXPECT_EQ(harness.frontend->ReadKey(true), Key::Scan(59));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(harness.frontend->ReadKey(true), Key::Char('a'));
  // Ctrl-C ends the wait and stands for Ctrl-Break, once.
  EXPECT_EQ(harness.frontend->ReadKey(true), std::nullopt);
  EXPECT_EQ(harness.frontend->TakeStopRequest(), StopRequest::Break);
  EXPECT_EQ(harness.frontend->TakeStopRequest(), StopRequest::None);
  // The key typed after Ctrl-C is still there: ending the wait does not drop queued input.
  EXPECT_EQ(harness.frontend->ReadKey(false), Key::Char('b'));
  // The control handler's signal comes through as it is.
  harness.signal = SIGTERM;
  // A pending signal ends the wait without a key; TakeStopRequest then collects it through the
  // harness's callback, which resets it to 0.
  EXPECT_EQ(harness.frontend->ReadKey(true), std::nullopt);
  EXPECT_EQ(harness.frontend->TakeStopRequest(), StopRequest::Terminate);
}

TEST(WindowsConsoleFrontendTest, BlinkingCellsBlinkOnTheCellsPathWhileAKeyIsAwaited) {
  ConsoleLog log;
  Harness harness("cells", log);
  ScreenModel screen;
  screen.MoveTo(5, 3);
  // In 0x8C the top bit is blink, the next three bits are background 0 and the low four are
  // foreground 0x0C.
  screen.SetCurrentAttr(0x8C);  // blinking light red on black
  screen.Write(std::string_view("NoT FoUND!"));
  harness.frontend->Present(screen);
  log.Cells.clear();
  // Two reads run out, each moving the clock on by its timeout, and the third gets the key. That
  // gives one change to the off phase and one back.
  log.TimeOuts = 2;
  log.Input = {KeyDown(0x41, 0x1E, u'a')};
  EXPECT_EQ(harness.frontend->ReadKey(true), Key::Char('a'));
  // Off: the text in its background colour; on again: light red.
  ASSERT_EQ(log.Cells.size(), 2u);
  // Just the ten blinking cells are written again, not the whole row.
  EXPECT_EQ(log.Cells[0].size(), 10u);
  // Off repeats the background 0 as foreground, giving 0x00; on is 0x8C without its blink bit,
  // 0x0C.
  EXPECT_EQ(log.Cells[0][0], (ConsoleCell{u'N', 0x00}));
  EXPECT_EQ(log.Cells[1][0], (ConsoleCell{u'N', 0x0C}));
  // Rounded up to whole milliseconds; rounded down, a wait could end shortly before the phase
  // does.
  EXPECT_EQ(log.Waits[0], std::chrono::ceil<std::chrono::milliseconds>(WindowsConsoleFrontend::BlinkPhase));
  EXPECT_EQ(log.Now, 2 * std::chrono::ceil<std::chrono::milliseconds>(WindowsConsoleFrontend::BlinkPhase));

  // A screen without blinking cells waits for ever, as does the VT path.
  screen.SetCurrentAttr(0x0C);
  screen.MoveTo(5, 3);
  screen.Write(std::string_view("NoT FoUND!"));
  harness.frontend->Present(screen);
  log.Waits.clear();
  log.Input = {KeyDown(0x41, 0x1E, u'a')};
  EXPECT_EQ(harness.frontend->ReadKey(true), Key::Char('a'));
  // A single read without a timeout: with nothing blinking there is no reason to wake up before
  // input comes.
  EXPECT_EQ(log.Waits, (std::vector<std::optional<std::chrono::milliseconds>>{std::nullopt}));
}

TEST(WindowsConsoleFrontendTest, FinishShowsTheLastScreenAndPutsTheConsoleBackOnEveryWayOut) {
  {
    ConsoleLog log;
    Harness harness(std::nullopt, log);
    ASSERT_EQ(harness.frontend->Path(), ConsoleOutputPath::Vt);
    ScreenModel screen;
    screen.Write(std::string_view("DoNe."));
    harness.frontend->Finish(screen);
    EXPECT_NE(log.Bytes.find("DoNe."), std::string::npos);
    // The restore sequence has to be the very last output, after the final screen, or later
    // drawing would undo it.
    EXPECT_TRUE(log.Bytes.ends_with(TerminalRestoreSequence(true)));
    harness.frontend->Present(screen);
    // The front end owns the scripted console, so harness.scripted must not be used from here on;
    // the log is still valid.
    harness.frontend.reset();
    // One restore comes from Finish and one from the destructor; the Present in between adds none.
    EXPECT_EQ(std::count(log.Calls.begin(), log.Calls.end(), "restore"), 2);  // the console acts on the first only
    EXPECT_EQ(log.Calls.back(), "restore");
  }
  {
    // Unwinding past the front end without Finish.
    ConsoleLog log;
    Harness harness("cells", log);
    harness.frontend.reset();
    // A forced "cells" path makes no mode calls, so the destructor's restore stands alone in the
    // log.
    EXPECT_EQ(log.Calls, (std::vector<std::string>{"restore"}));
  }
}

}  // namespace
}  // namespace quill

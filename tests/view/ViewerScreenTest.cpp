#include "view/ViewerScreen.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "screen/Clock.h"
#include "screen/Cp437.h"
#include "screen/KeyCodes.h"
#include "screen/ProgramExit.h"
#include "screen/ScreenDump.h"
#include "screen/TextConsole.h"
#include "support/HeadlessFrontend.h"
#include "support/KeyNames.h"
#include "view/CanvasLayout.h"

namespace quill {
namespace {

using namespace test_support;  // the key names
constexpr Key Quit = Key::Char('q');

// Keys from a script; the screen as the viewer showed it when each key
// was asked for.
class SnapshotFrontend final : public Frontend {
 public:
  explicit SnapshotFrontend(std::vector<Key> keys) : keys_(std::move(keys)) {}

  void Present(const ScreenModel& screen) override { shown_ = &screen; }
  void Bell() override {}
  std::optional<Key> ReadKey(bool) override {
    snapshots_.push_back(*shown_);
    if (next_ == keys_.size()) throw KeyScriptExhausted();
    return keys_[next_++];
  }
  bool HasKeyboard() const override { return true; }
  int TakePendingSignal() override { return 0; }
  void DiscardKeys() override {}
  void Finish(const ScreenModel&) override {}

  const std::vector<ScreenModel>& Snapshots() const { return snapshots_; }

 private:
  std::vector<Key> keys_;
  std::size_t next_ = 0;
  const ScreenModel* shown_ = nullptr;
  std::vector<ScreenModel> snapshots_;
};

Canvas NumberedRows(int count) {
  std::string file;
  for (int row = 1; row <= count; ++row) file += "row " + std::to_string(row) + "\r\n";
  return LayOutCanvas(file);
}

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

struct Shown {
  std::string Top, Bottom, Status;
};

Shown ShownOn(const ScreenModel& screen) {
  return {Trimmed(RowText(screen, 1)), Trimmed(RowText(screen, ViewerWindowRows)), Trimmed(RowText(screen, 25))};
}

std::vector<Shown> RunScript(const Canvas& canvas, std::vector<Key> keys) {
  keys.push_back(Quit);
  SnapshotFrontend frontend(keys);
  UnpacedClock clock;
  TextConsole console(frontend, clock);
  RunViewer(console, "FILES.BBS", canvas);
  std::vector<Shown> shown;
  for (const ScreenModel& screen : frontend.Snapshots()) shown.push_back(ShownOn(screen));
  return shown;
}

TEST(ViewerScreenTest, ScrollingKeysMoveTheWindowAndStopAtBothEnds) {
  struct Case {
    const char* Name;
    std::vector<Key> Keys;
    int FirstRow;
    int PerCent;
  };
  const Case cases[] = {
      {"start", {}, 1, 24},
      {"down", {Down}, 2, 25},
      {"up at the top", {Up}, 1, 24},
      {"down and up", {Down, Down, Up}, 2, 25},
      {"page down", {PageDown}, 25, 48},
      {"page down past the end", {PageDown, PageDown, PageDown, PageDown}, 77, 100},
      {"end", {End}, 77, 100},
      {"down at the end", {End, Down}, 77, 100},
      {"page up from the end", {End, PageUp}, 53, 76},
      {"page up at the top", {Down, PageUp}, 1, 24},
      {"home", {End, Home}, 1, 24},
      {"keys that do not scroll", {Left, Key::Char('x'), Enter}, 1, 24},
  };
  const Canvas canvas = NumberedRows(100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const Shown last = RunScript(canvas, c.Keys).back();
    EXPECT_EQ(last.Top, "row " + std::to_string(c.FirstRow));
    EXPECT_EQ(last.Bottom, "row " + std::to_string(c.FirstRow + ViewerWindowRows - 1));
    const std::string place = "Row " + std::to_string(c.FirstRow) + "/100 " + std::to_string(c.PerCent) + "%";
    EXPECT_EQ(last.Status,
              " FILES.BBS" + std::string(80 - 10 - place.size() - 32, ' ') + place + "  ↑↓ PgUp PgDn Home End  q Quit");
  }
}

TEST(ViewerScreenTest, ACanvasShorterThanTheWindowDoesNotScroll) {
  const std::vector<Shown> shown = RunScript(NumberedRows(3), {Down, PageDown, End});
  ASSERT_EQ(shown.size(), 4u);
  for (const Shown& screen : shown) {
    EXPECT_EQ(screen.Top, "row 1");
    EXPECT_EQ(screen.Bottom, "");
    EXPECT_NE(screen.Status.find("Row 1/3 100%"), std::string::npos) << screen.Status;
  }
}

TEST(ViewerScreenTest, EscAndQLeaveWithTheCanvasOnViewAndTheStatusRowCleared) {
  for (const Key leave : {Esc, Key::Char('q'), Key::Char('Q')}) {
    HeadlessFrontend frontend;
    frontend.PushKeys({Down, leave, Down});
    UnpacedClock clock;
    TextConsole console(frontend, clock);
    RunViewer(console, "FILES.BBS", NumberedRows(50));
    EXPECT_EQ(frontend.KeysLeft(), 1u);  // the Down after it is never read
    EXPECT_EQ(Trimmed(RowText(console.Screen(), 1)), "row 2");
    EXPECT_EQ(Trimmed(RowText(console.Screen(), 25)), "");
    EXPECT_EQ(RowAttrs(console.Screen(), 25, 1, 1), "07");
    EXPECT_EQ(console.CursorColumn(), 1);
    EXPECT_EQ(console.CursorRow(), 25);
  }
}

TEST(ViewerScreenTest, CtrlBreakEndsTheViewerAsEverywhere) {
  HeadlessFrontend frontend;
  frontend.PushKey(Down);
  frontend.PushSignal(SIGINT);
  UnpacedClock clock;
  TextConsole console(frontend, clock);
  try {
    RunViewer(console, "FILES.BBS", NumberedRows(50));
    FAIL() << "the viewer went on after Ctrl-Break";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.ExitCode, 255);
  }
}

TEST(ViewerScreenTest, CanvasCellsReachTheScreenAsGlyphsWithTheirColours) {
  Canvas canvas;
  canvas.Set(1, 1, Cell{0x0D, 0x1F});
  canvas.Set(2, 1, Cell{0x1B, 0x8C});
  canvas.Set(3, 1, Cell{0x07, 0x70});
  canvas.Set(80, 2, Cell{0x0A, 0x02});
  ScreenModel screen;
  DrawViewer(screen, "X", canvas, ViewerPosition(canvas.Rows(), ViewerWindowRows));
  EXPECT_EQ(screen.CellAt(1, 1), (Cell{0x0D, 0x1F}));
  EXPECT_EQ(screen.CellAt(2, 1), (Cell{0x1B, 0x8C}));
  EXPECT_EQ(screen.CellAt(3, 1), (Cell{0x07, 0x70}));
  EXPECT_EQ(screen.CellAt(80, 2), (Cell{0x0A, 0x02}));
  EXPECT_EQ(screen.CellAt(1, 3), Canvas::Blank);
  EXPECT_EQ(RowAttrs(screen, 25, 1, 2), "70 70");
}

TEST(ViewerScreenTest, StatusRowFitsTitleNoticeAndPlaceIntoEightyColumns) {
  struct Case {
    const char* Name;
    std::string Title;
    std::string File;
    int RowLimit;
    std::string Left;   // the row's start
    std::string Place;  // just before the keys
  };
  const std::string longName = std::string(70, 'd') + "/FILES.BBS";
  const Case cases[] = {
      {"empty file", "FILES.BBS", "", Canvas::DefaultRowLimit, " FILES.BBS ", "Empty"},
      {"one row", "files.bbs", "x", Canvas::DefaultRowLimit, " files.bbs ", "Row 1/1 100%"},
      {"cut at its limit", "L", "1\r\n2\r\n3", 2, " L - cut at 2 rows ", "Row 1/2 100%"},
      {"a long name keeps its end", longName, "x", Canvas::DefaultRowLimit,
       " <" + longName.substr(longName.size() - 33), "Row 1/1 100%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const Canvas canvas = LayOutCanvas(c.File, LayoutOptions{false, c.RowLimit});
    const std::string status = ViewerStatusText(c.Title, canvas, ViewerPosition(canvas.Rows(), ViewerWindowRows));
    ASSERT_EQ(status.size(), 80u);
    EXPECT_EQ(status.substr(0, c.Left.size()), c.Left);
    const std::string keys = Cp437("  ↑↓ PgUp PgDn Home End  q Quit ").Str();
    EXPECT_EQ(status.substr(80 - keys.size()), keys);
    EXPECT_EQ(status.substr(80 - keys.size() - c.Place.size(), c.Place.size()), c.Place);
  }
}

}  // namespace
}  // namespace quill

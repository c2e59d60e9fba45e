/*
 * Checks the arithmetic that places a window over a canvas: which row is on top, how far a key may
 * move it and what percentage that makes. Rows count from 1 and no screen takes part: each test
 * builds a position from canvas rows and window rows, moves it and compares numbers. The top row
 * stops at canvas rows - window rows + 1, so 100 rows in a window of 24 stop at 77.
 */
#include "view/ViewerPosition.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/KeyNames.h"

namespace quill {
namespace {

using namespace test_support;

TEST(ViewerPositionTest, KeysMoveTheWindowAndStopAtBothEnds) {
  struct Case {
    const char* Name;
    std::vector<Key> Keys;
    int FirstRow;
  };
  // A page is the whole window, with no row repeated: 1, 25, 49, 73, and the fourth page down
  // would give 97 but stops at 77.
  const Case cases[] = {
      {"start", {}, 1},
      {"down", {Down}, 2},
      {"j", {Key::Char('j')}, 2},
      {"up at the top", {Up}, 1},
      {"k", {Down, Down, Key::Char('k')}, 2},
      {"page down", {PageDown}, 25},
      {"space pages down", {Key::Char(' ')}, 25},
      {"b pages up", {PageDown, Key::Char(' '), Key::Char('b')}, 25},
      {"page down past the end", {PageDown, PageDown, PageDown, PageDown}, 77},
      {"end", {End}, 77},
      {"G", {Key::Char('G')}, 77},
      {"down at the end", {End, Down}, 77},
      {"page up from the end", {End, PageUp}, 53},
      {"home", {End, Home}, 1},
      {"g", {End, Key::Char('g')}, 1},
      {"keys that do not scroll", {Left, Key::Char('x'), Enter, Key::Char('J')}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ViewerPosition position(100, 24);
    for (const Key key : c.Keys) position.Scroll(key);
    EXPECT_EQ(position.FirstRow(), c.FirstRow);
    EXPECT_EQ(position.LastRow(), c.FirstRow + 23);
  }
}

TEST(ViewerPositionTest, WantedRowsComeBeforeTheCanvasIsLaidOutThatFar) {
  ViewerPosition position(30, 24);
  EXPECT_EQ(position.WantedFirstRow(PageDown), 25);  // beyond what the canvas has yet
  EXPECT_EQ(position.WantedFirstRow(End), ViewerPosition::EndRow);
  EXPECT_EQ(position.WantedFirstRow(Key::Char('q')), std::nullopt);
  // WantedFirstRow answers without regard to the canvas, but MoveTo clamps to it: 30 rows allow no
  // top past 30 - 24 + 1 = 7. The canvas has to grow first for the same move to reach 25.
  position.MoveTo(25);
  EXPECT_EQ(position.FirstRow(), 7);
  position.SetCanvasRows(60);
  position.MoveTo(25);
  EXPECT_EQ(position.FirstRow(), 25);
}

TEST(ViewerPositionTest, ATallerWindowShowsMoreRowsAndKeepsTheEndInView) {
  ViewerPosition position(100, 24);
  position.Scroll(End);
  ASSERT_EQ(position.FirstRow(), 77);
  // The top goes up to 100 - 39 + 1 = 62, so that no empty rows show below row 100. A page is then
  // 39 rows: 62 - 39 = 23.
  position.SetWindowRows(39);
  EXPECT_EQ(position.FirstRow(), 62);
  EXPECT_EQ(position.LastRow(), 100);
  EXPECT_EQ(position.WantedFirstRow(PageUp), 23);
  position.SetWindowRows(24);
  EXPECT_EQ(position.FirstRow(), 62);  // a smaller window does not move the top
  EXPECT_EQ(position.LastRow(), 85);
}

TEST(ViewerPositionTest, PerCentOfTheCanvasAndWhileTheLayoutGoesOn) {
  struct Case {
    const char* Name;
    int Rows, FirstRow;
    bool Complete;
    double Read;
    int PerCent;
  };
  // The last row in view counts, not the first: 24 of 100 at the top. Before the layout is
  // complete the share of the file read scales the result, 100 x 0.5 = 50, and 99 is the limit.
  const Case cases[] = {
      {"all fits", 10, 1, true, 1.0, 100},
      {"top of a long one", 100, 1, true, 1.0, 24},
      {"at the end", 100, 77, true, 1.0, 100},
      {"half the file read: the known end is half way", 100, 77, false, 0.5, 50},
      {"never 100 before the end", 100, 77, false, 1.0, 99},
      {"nothing laid out yet", 0, 1, false, 0.0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ViewerPosition position(c.Rows, 24);
    position.MoveTo(c.FirstRow);
    EXPECT_EQ(position.PerCent(c.Complete, c.Read), c.PerCent);
  }
}

}  // namespace
}  // namespace quill

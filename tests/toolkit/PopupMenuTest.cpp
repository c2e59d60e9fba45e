/*
 * Drives a popup menu with scripted keys on a headless console and checks what it returns, what it
 * leaves on the screen and how it keeps its items. A test fills the menu, queues keys at the front
 * end and then calls Run, which takes them from that queue; a run that finds the queue empty
 * throws KeyScriptExhausted. Two tests share one table of key sequences: one ends each with Enter
 * and reads the result, the other lets the keys run out so that the bar can be inspected while it
 * is still drawn.
 */
#include "toolkit/PopupMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/Clock.h"
#include "screen/KeyCodes.h"
#include "screen/TextConsole.h"
#include "support/HeadlessFrontend.h"
#include "support/RowAttrs.h"
#include "support/VirtualClock.h"

namespace quill {
namespace {

// Movement keys are built from scan codes, Enter and Esc from characters. The navigation table
// relies on the two kinds staying apart.
const Key Up = Key::Scan(ScanCode::Up);
const Key Down = Key::Scan(ScanCode::Down);
const Key Left = Key::Scan(ScanCode::Left);
const Key Right = Key::Scan(ScanCode::Right);
const Key Home = Key::Scan(ScanCode::Home);
const Key End = Key::Scan(ScanCode::End);
const Key Enter = Key::Char(KeyChar::Enter);
const Key Esc = Key::Char(KeyChar::Escape);

// The bytes of count cells from column on.
std::string Cells(const ScreenModel& screen, int row, int column, int count) {
  std::string bytes;
  // CellAt takes the column first, the reverse of this function's parameters. Both count from 1,
  // so column 10 with count 12 reads columns 10 to 21.
  for (int at = column; at < column + count; ++at) bytes += static_cast<char>(screen.CellAt(at, row).Glyph);
  return bytes;
}

class PopupMenuTest : public ::testing::Test {
 protected:
  // Reset comes first because it drops the items of the menu before. Item n gets index n and row y
  // + n - 1, so five items from row 5 fill rows 5 to 9. The width is only a request: 53 at column
  // 25 becomes 32.
  void Fill(int x, int y, int width, int items) {
    menu.Reset(x, y, width);
    for (int n = 1; n <= items; ++n) menu.AddItem("item " + std::to_string(n));
  }
  // Queues keys without running anything, so two calls in a row make one sequence.
  void Push(const std::vector<Key>& keys) {
    for (const Key key : keys) frontend.PushKey(key);
  }
  // Rows of the menu's items whose first cell is highlighted.
  std::vector<int> HighlightedRows() const {
    // All rows of the screen are searched, not just those of the items, so a highlight left above
    // or below the menu is found too.
    std::vector<int> rows;
    for (int row = 1; row <= ScreenModel::Rows; ++row) {
      if (console.Screen().CellAt(menu.X(), row).Attr == PopupMenu::HighlightAttr) rows.push_back(row);
    }
    return rows;
  }
  // Every item in the order added, at its row and column, with its index
  // and a text of exactly the menu's width.
  void ExpectItems() const {
    // A fatal assertion leaves this helper only, not the calling test. It keeps the loop from
    // indexing past the end of Items when Count disagrees.
    ASSERT_EQ(menu.Items().size(), static_cast<std::size_t>(menu.Count()));
    // An empty menu would otherwise pass, as the loop would check nothing.
    ASSERT_GT(menu.Count(), 0);
    for (int k = 1; k <= menu.Count(); ++k) {
      const MenuItem& item = menu.Items()[static_cast<std::size_t>(k - 1)];
      EXPECT_EQ(item.Index, k);
      EXPECT_EQ(item.X, menu.X());
      EXPECT_EQ(item.Y, menu.Y() + k - 1);
      EXPECT_EQ(item.Text.size(), static_cast<std::size_t>(menu.Width()));
    }
  }
  // The Index of the item under the bar.
  int CurrentIndex() const { return menu.Items().at(menu.Current()).Index; }

  // The order of these members matters: console refers to frontend and clock, and menu to console,
  // so each must be built before its user and destroyed after it.
  HeadlessFrontend frontend;
  VirtualClock clock;
  TextConsole console{frontend, clock};
  PopupMenu menu{console};
};

// Keys leaves out whatever ends the run, so Highlighted serves both as the result of Enter and as
// the place of the bar when the keys run out.
struct NavigationCase {
  const char* Name;
  int Items;
  std::vector<Key> Keys;
  int Highlighted;  // the item under the bar after the keys
};

// With 5 items, five times Down goes 2, 3, 4, 5 and wraps to 1; with 7 items, End, Up, Up goes 7,
// 6, 5. Keys the menu does not know must neither move the bar nor end the run.
const NavigationCase NavigationCases[] = {
    {"starts on the first", 5, {}, 1},
    {"down", 5, {Down}, 2},
    {"right", 5, {Right, Right}, 3},
    {"up wraps to the last", 5, {Up}, 5},
    {"left wraps to the last", 5, {Left}, 5},
    {"down wraps past the last", 5, {Down, Down, Down, Down, Down}, 1},
    {"right wraps past the last", 5, {End, Right}, 1},
    {"end", 5, {End}, 5},
    {"home", 5, {Down, Down, Down, Home}, 1},
    {"up after end", 7, {End, Up, Up}, 5},
    // Characters with the values of the scan codes are not those keys.
    {"letters and digits", 5, {Key::Char('H'), Key::Char('P'), Key::Char('K'), Key::Char('M'), Key::Char('1')}, 1},
    {"letters after a move", 5, {Down, Key::Char('G'), Key::Char('O'), Key::Char('a')}, 2},
    {"function and page keys",
     5,
     {Key::Scan(ScanCode::F1), Key::Scan(ScanCode::F10), Key::Scan(ScanCode::PageUp), Key::Scan(ScanCode::PageDown),
      Key::Scan(ScanCode::Insert), Key::Scan(ScanCode::Delete)},
     1},
    // The scan code 13 or 27 of an extended key is not Enter or Esc.
    {"extended 13 and 27", 5, {Down, Key::Scan(13), Key::Scan(27), Key::Char(KeyChar::Tab)}, 2},
    {"one item keeps every move", 1, {Up, Down, Left, Right, Home, End}, 1},
};

TEST_F(PopupMenuTest, KeysMoveTheBarAndEnterReturnsItsIndex) {
  for (const NavigationCase& c : NavigationCases) {
    SCOPED_TRACE(c.Name);
    Fill(10, 5, 12, c.Items);
    Push(c.Keys);
    Push({Enter});
    EXPECT_EQ(menu.Run(), c.Highlighted);
    // Enter was queued last, so an empty queue shows that no earlier key ended the run. A leftover
    // key would also spill into the next case.
    EXPECT_EQ(frontend.KeysLeft(), 0u);
  }
}

TEST_F(PopupMenuTest, TheBarShowsOnTheCurrentItemOnly) {
  for (const NavigationCase& c : NavigationCases) {
    SCOPED_TRACE(c.Name);
    // Set before the clear, so that a clear painting in the current attribute cannot make every
    // row look highlighted.
    console.SetCurrentAttr(7);  // the aborted run before left the bar's attribute
    console.ClearScreen();
    Fill(10, 5, 12, c.Items);
    Push(c.Keys);
    // The script runs out while the menu waits with the bar drawn.
    EXPECT_THROW(menu.Run(), KeyScriptExhausted);
    // Item 5 is on row 5 + 5 - 1 = 9. Comparing the whole list also shows that the items the bar
    // has left were redrawn without it.
    EXPECT_EQ(HighlightedRows(), std::vector<int>{5 + c.Highlighted - 1});
    EXPECT_EQ(CurrentIndex(), c.Highlighted);
  }
}

// Indexes start at 1, which leaves 0 free to mean that nothing was picked.
TEST_F(PopupMenuTest, EscReturnsZeroWhereverTheBarIs) {
  // These put the bar on items 1, 3, 5 and 5, the last two by End and by wrapping.
  const std::vector<std::vector<Key>> before = {{}, {Down, Down}, {End}, {Up}};
  for (const auto& keys : before) {
    Fill(10, 5, 12, 5);
    Push(keys);
    Push({Esc});
    EXPECT_EQ(menu.Run(), 0);
  }
}

TEST_F(PopupMenuTest, ASecondRunStartsOnTheFirstItemAndLeavesNoBar) {
  Fill(10, 5, 12, 5);
  Push({Down, Down, Enter});
  EXPECT_EQ(menu.Run(), 3);
  EXPECT_TRUE(HighlightedRows().empty()) << "the picked item is drawn unhighlighted";
  // No Reset comes between the runs, so Enter alone shows that the pick of item 3 is not
  // remembered.
  Push({Enter});
  EXPECT_EQ(menu.Run(), 1);
  ExpectItems();
}

TEST_F(PopupMenuTest, ALoneZeroIsNoKey) {
  Fill(10, 5, 12, 3);
  // A 0 with nothing behind it gives key code 0; Down after it still works.
  frontend.PushKey(Key::Char(0));
  // The throw shows that the zero did not end the run, the index below that it did not move the
  // bar.
  EXPECT_THROW(menu.Run(), KeyScriptExhausted);
  EXPECT_EQ(CurrentIndex(), 1);
}

TEST_F(PopupMenuTest, RunLeavesTheCursorWhereItWasAndTheAttributeAtSeven) {
  Fill(10, 5, 12, 3);
  // Far from the box, which covers columns 9 to 22 and rows 4 to 8, so a cursor left where the
  // drawing ended would be noticed.
  console.MoveTo(70, 20);
  console.SetCurrentAttr(0x9E);
  Push({Down, Enter});
  EXPECT_EQ(menu.Run(), 2);
  EXPECT_EQ(console.CursorColumn(), 70);
  EXPECT_EQ(console.CursorRow(), 20);
  // Unlike the cursor, the caller's 0x9E is not brought back: whoever draws after Run has to set
  // an attribute again.
  EXPECT_EQ(console.CurrentAttr(), 7);
}

TEST_F(PopupMenuTest, TheBoxIsDrawnInTheCallersAttributeAndItemsInTheMenus) {
  Fill(10, 5, 12, 3);
  console.SetCurrentAttr(0x9E);  // blinking yellow on blue: every bit must survive
  Push({Enter});
  // Run draws the box, so the box takes the attribute current at this call, not the one at Reset.
  menu.Run();
  const ScreenModel& screen = console.Screen();
  // The four corners, the top edge and both sides. The right side is at column 10 + 12 = 22, the
  // bottom at row 5 + 3 = 8.
  for (const auto& [column, row] :
       std::vector<std::pair<int, int>>{{9, 4}, {15, 4}, {22, 4}, {9, 6}, {22, 7}, {9, 8}, {22, 8}}) {
    EXPECT_EQ(screen.CellAt(column, row).Attr, 0x9E) << column << "," << row;
  }
  // Item 1 had the bar and item 3 never did; once Enter has redrawn item 1, their rows must match.
  EXPECT_EQ(RowAttrs(screen, 5, 10, 21), RowAttrs(screen, 7, 10, 21));
  EXPECT_EQ(screen.CellAt(10, 5).Attr, 7);
  EXPECT_EQ(screen.CellAt(21, 7).Attr, 7);
}

// ClampedWidth is the least of Width, 32 and 80 - X, which keeps the right edge on the screen. X
// 60 with width 30 gives 20, X 49 with 40 gives 31, and X 5 with 40 gives 32.
struct LayoutCase {
  int X, Y, Width;
  std::vector<std::string> Texts;
  int ClampedWidth;
};

// The box around the items, every cell of it; the items padded or cut.
TEST_F(PopupMenuTest, ResetClampsTheWidthAndTheBoxFitsIt) {
  const std::string long40(40, 'x');
  const std::vector<std::string> fullWidth = {std::string(32, 'a'), std::string(32, 'b'), std::string(32, 'c'),
                                              std::string(32, 'd'), std::string(32, 'e')};
  const std::vector<std::string> colourLengths = {std::string(21, 'g'), std::string(21, 'c'), std::string(21, 'r'),
                                                  std::string(22, 'm'), std::string(21, 'b'), std::string(21, 'y'),
                                                  std::string(21, 'w')};
  const LayoutCase cases[] = {
      {25, 5, 53, fullWidth, 32},         {30, 7, 23, colourLengths, 23},
      {60, 3, 30, {long40, "short"}, 20}, {48, 2, 32, {long40}, 32},  // ends exactly in column 80: no clamp
      {49, 2, 40, {long40}, 31},          {5, 10, 40, {long40 + "tail"}, 32},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "Reset(" << c.X << "," << c.Y << "," << c.Width << ")");
    // The cells just outside the box must be blank, so the box of the previous case has to go
    // first.
    console.ClearScreen();
    console.SetCurrentAttr(1);
    menu.Reset(c.X, c.Y, c.Width);
    for (const std::string& text : c.Texts) menu.AddItem(text);
    EXPECT_EQ(menu.Width(), c.ClampedWidth);
    ExpectItems();
    // Esc ends the run but leaves the menu drawn, so its cells can be read afterwards.
    Push({Esc});
    menu.Run();

    const ScreenModel& screen = console.Screen();
    // The box lies one cell outside the items: X 60, Y 3, width 20 and two texts give columns 59
    // and 80 and rows 2 and 5.
    const int left = c.X - 1;
    const int right = c.X + c.ClampedWidth;
    const int top = c.Y - 1;
    const int bottom = c.Y + static_cast<int>(c.Texts.size());
    ASSERT_LE(right, ScreenModel::Columns);
    EXPECT_EQ(screen.CellAt(left, top).Glyph, 0xDA);
    EXPECT_EQ(screen.CellAt(right, top).Glyph, 0xBF);
    EXPECT_EQ(screen.CellAt(left, bottom).Glyph, 0xC0);
    EXPECT_EQ(screen.CellAt(right, bottom).Glyph, 0xD9);
    for (int column = left + 1; column < right; ++column) {
      EXPECT_EQ(screen.CellAt(column, top).Glyph, 0xC4) << column;
      EXPECT_EQ(screen.CellAt(column, bottom).Glyph, 0xC4) << column;
    }
    // A right edge in column 80 has no cell beyond it to look at.
    if (right < ScreenModel::Columns) {
      EXPECT_EQ(screen.CellAt(right + 1, top).Glyph, ' ') << "nothing right of the box";
    }
    if (bottom < ScreenModel::Rows) {
      EXPECT_EQ(screen.CellAt(left, bottom + 1).Glyph, ' ') << "nothing below the box";
    }
    for (std::size_t n = 0; n < c.Texts.size(); ++n) {
      const int row = c.Y + static_cast<int>(n);
      EXPECT_EQ(screen.CellAt(left, row).Glyph, 0xB3);
      EXPECT_EQ(screen.CellAt(right, row).Glyph, 0xB3);
      // At width 20, "short" gets 15 blanks, and 40 letters are cut to 32 here and to 20 by the
      // resize.
      std::string expected = c.Texts[n].substr(0, 32);
      expected.resize(static_cast<std::size_t>(c.ClampedWidth), ' ');
      EXPECT_EQ(Cells(screen, row, c.X, c.ClampedWidth), expected);
    }
  }
}

TEST_F(PopupMenuTest, ResetReleasesTheItemsOfTheMenuBefore) {
  Fill(25, 5, 53, 5);
  // No Clear comes before this: Reset itself has to drop the five old items, or the new ones would
  // not start at index 1 and row 7.
  menu.Reset(30, 7, 23);
  EXPECT_EQ(menu.Count(), 0);
  EXPECT_TRUE(menu.Items().empty());
  for (int n = 1; n <= 7; ++n) menu.AddItem("colour " + std::to_string(n));
  EXPECT_EQ(menu.Count(), 7);
  EXPECT_EQ(menu.Items().front().Y, 7);
  EXPECT_EQ(menu.Items().back().Y, 13);
  // The text has 8 characters, so 15 blanks fill the width of 23.
  EXPECT_EQ(menu.Items().back().Text, "colour 7" + std::string(15, ' '));
  ExpectItems();
  Push({End, Enter});
  EXPECT_EQ(menu.Run(), 7);
}

TEST_F(PopupMenuTest, ClearEmptiesTheMenuAndAnEmptyRunReadsNoKey) {
  Fill(10, 5, 12, 4);
  menu.Clear();
  EXPECT_EQ(menu.Count(), 0);
  EXPECT_TRUE(menu.Items().empty());
  // No key is queued, so an attempt to read one would throw instead of returning 0.
  EXPECT_EQ(menu.Run(), 0);
  // Reusable after Clear, as after Reset.
  Fill(10, 5, 12, 2);
  ExpectItems();
}

// Many rounds through one menu object, as the setup loop does; the
// sanitizer build reports any item left behind.
TEST_F(PopupMenuTest, ResettingOverAndOverKeepsTheItemsSound) {
  // Even rounds hold 5 items and odd ones 7, so the menu both grows and shrinks. Round 199 comes
  // last and leaves 7 for the check after the loop.
  for (int round = 0; round < 200; ++round) {
    Fill(25, 5, 53, round % 2 == 0 ? 5 : 7);
    Push({Down, Enter});
    ASSERT_EQ(menu.Run(), 2);
  }
  ExpectItems();
}

}  // namespace
}  // namespace quill

// The pop-up menu with 1 to 7 items and any keys, Enter or Esc appended.
// Checked on every input: the result is what the keys pick (0 for Esc, or
// the index of the item the moves reach), the bar stands on the item the
// moves reach, the items are held once each in the order added, each with
// its row, column, index and a text of exactly the menu's width, the width
// keeps to its clamps, and after the run the cursor is back where it was
// and the attribute is 7.

#include <algorithm>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "KeyScript.h"
#include "screen/Clock.h"
#include "screen/ScreenModel.h"
#include "screen/TextConsole.h"
#include "support/HeadlessFrontend.h"
#include "support/VirtualClock.h"
#include "toolkit/PopupMenu.h"

namespace {

using namespace quill;
using quill::fuzz::InputReader;

struct Outcome {
  int Bar;     // the index of the item under the bar when the menu ends
  int Result;  // what Run returns
};

// What the keys do to a menu of count items, moving round at either end.
Outcome ExpectedOutcome(const std::vector<Key>& keys, int count) {
  int current = 1;
  for (const Key& key : keys) {
    if (!key.Extended) {
      if (key.Code == KeyChar::Escape) return {current, 0};
      if (key.Code == KeyChar::Enter) return {current, current};
      continue;
    }
    switch (key.Code) {
      case ScanCode::Up:
      case ScanCode::Left:
        current = current == 1 ? count : current - 1;
        break;
      case ScanCode::Down:
      case ScanCode::Right:
        current = current == count ? 1 : current + 1;
        break;
      case ScanCode::Home:
        current = 1;
        break;
      case ScanCode::End:
        current = count;
        break;
      default:
        break;
    }
  }
  FUZZ_CHECK(false);  // the appended Enter or Esc ends every script
  return {-1, -1};
}

void CheckItems(const PopupMenu& menu, int x, int y, int count) {
  FUZZ_CHECK(menu.Count() == count);
  FUZZ_CHECK(menu.Items().size() == static_cast<std::size_t>(count));
  FUZZ_CHECK(menu.Width() >= 1 && menu.Width() <= PopupMenu::MaxWidth &&
             menu.X() + menu.Width() <= ScreenModel::Columns);
  for (int k = 1; k <= count; ++k) {
    const MenuItem& item = menu.Items()[static_cast<std::size_t>(k - 1)];
    FUZZ_CHECK(item.Index == k && item.X == x && item.Y == y + k - 1);
    FUZZ_CHECK(item.Text.size() == static_cast<std::size_t>(menu.Width()));
  }
  FUZZ_CHECK(menu.Current() < menu.Items().size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputReader input(data, size);
  HeadlessFrontend frontend;
  VirtualClock clock;
  TextConsole console(frontend, clock);
  PopupMenu menu(console);

  const std::uint8_t shape = input.Byte();
  const int count = 1 + shape % 7;
  // Left border on the screen, bottom edge in the last row or above.
  const int x = 2 + input.Byte() % (ScreenModel::Columns - 2);
  const int y = 2 + input.Byte() % (ScreenModel::Rows - 1 - count);
  const int width = 1 + input.Byte() % 40;
  if ((shape & 0x80) != 0) {
    // A menu that already holds items is set up afresh.
    menu.Reset(x + 1, y, width);
    for (int i = 0; i < 5; ++i) menu.AddItem("earlier");
  }
  menu.Reset(x, y, width);
  FUZZ_CHECK(menu.Count() == 0 && menu.Items().empty());
  for (int k = 0; k < count; ++k) menu.AddItem(input.Bytes(input.Byte() % 48));
  CheckItems(menu, x, y, count);

  std::vector<Key> keys = quill::fuzz::TakeKeys(input, 2000);
  keys.push_back((shape & 0x40) != 0 ? Key::Char(KeyChar::Escape) : Key::Char(KeyChar::Enter));
  frontend.PushKeys({});
  for (const Key& key : keys) frontend.PushKey(key);
  console.MoveTo(1 + input.Byte() % ScreenModel::Columns, 1 + input.Byte() % ScreenModel::Rows);
  const int column = console.CursorColumn();
  const int row = console.CursorRow();
  console.SetCurrentAttr(input.Byte());

  const int result = menu.Run();
  FUZZ_CHECK(result >= 0 && result <= count);
  const Outcome expected = ExpectedOutcome(keys, count);
  FUZZ_CHECK(result == expected.Result);
  FUZZ_CHECK(console.CursorColumn() == column && console.CursorRow() == row);
  FUZZ_CHECK(console.CurrentAttr() == PopupMenu::NormalAttr);
  CheckItems(menu, x, y, count);
  FUZZ_CHECK(menu.Items()[menu.Current()].Index == expected.Bar);
  menu.Clear();
  FUZZ_CHECK(menu.Items().empty());
  return 0;
}

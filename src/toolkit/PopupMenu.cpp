/*
 * Draws a framed list of choices and lets the user pick one with the keyboard. Reset sets the
 * position and width that AddItem then builds each row from, so it has to come first. Run draws
 * the menu, moves the highlight key by key and returns the chosen item's number.
 */
#include "toolkit/PopupMenu.h"

#include <algorithm>

#include "screen/KeyCodes.h"
#include "screen/ScreenModel.h"

namespace quill {

namespace {
constexpr char TopLeft = '\xDA';
constexpr char TopRight = '\xBF';
constexpr char BottomLeft = '\xC0';
constexpr char BottomRight = '\xD9';
constexpr char Horizontal = '\xC4';
constexpr std::uint8_t Vertical = 0xB3;

// The scan code goes in the high byte, so 0x48 becomes 0x4800 and cannot be mistaken for a plain
// key, which is at most 0xFF.
constexpr std::uint16_t ExtendedKeyCode(std::uint8_t scanCode) { return static_cast<std::uint16_t>(scanCode << 8); }

std::string Edge(char left, int width, char right) {
  std::string edge(1, left);
  edge.append(static_cast<std::size_t>(std::max(width, 0)), Horizontal);
  edge += right;
  return edge;
}
}  // namespace

MenuItem::MenuItem(int x, int y, int index, std::string_view text)
    : X(x), Y(y), Index(index), Text(text.substr(0, MaxText)) {}

void MenuItem::DrawItem(TextConsole& console, bool highlight) const {
  console.SetCurrentAttr(highlight ? PopupMenu::HighlightAttr : PopupMenu::NormalAttr);
  console.MoveTo(X, Y);
  console.WriteText(Text);
}

// The right border stands at x_ + width_, so the width is cut until that column is on the screen:
// in 80 columns, x 70 with width 20 becomes 10. An x past the last column makes the width
// negative, which Edge and AddItem treat as 0.
void PopupMenu::Reset(int x, int y, int width) {
  Clear();
  x_ = x;
  y_ = y;
  width_ = width;
  if (width_ > MaxWidth) width_ = MaxWidth;
  if (x_ + width_ > ScreenModel::Columns) width_ = ScreenModel::Columns - x_;
}

void PopupMenu::AddItem(std::string_view text) {
  std::string copy(text.substr(0, MenuItem::MaxText));
  const int index = Count() + 1;
  // Padded or cut to the menu's width, so that the highlight bar spans the row whatever the text's
  // length.
  copy.resize(static_cast<std::size_t>(std::max(width_, 0)), ' ');
  items_.emplace_back(x_, y_ + index - 1, index, copy);
}

// The frame lies one cell outside the items and takes the attribute in effect at the call; only
// the items set their own.
void PopupMenu::Draw() {
  const int left = x_ - 1;
  const int right = x_ + width_;
  const int count = Count();
  console_.MoveTo(left, y_ - 1);
  console_.WriteText(Edge(TopLeft, width_, TopRight));
  for (int row = y_; row < y_ + count; ++row) {
    console_.MoveTo(left, row);
    console_.WriteChar(Vertical);
    console_.MoveTo(right, row);
    console_.WriteChar(Vertical);
  }
  console_.MoveTo(left, y_ + count);
  console_.WriteText(Edge(BottomLeft, width_, BottomRight));

  for (const MenuItem& item : items_) item.DrawItem(console_, false);
  current_ = 0;
}

std::uint16_t PopupMenu::ReadKeyCode() {
  const std::uint8_t key = console_.WaitKey();
  // An extended key comes as 0 and then its scan code; a lone 0 stays 0.
  if (key == 0 && console_.KeyWaiting()) return ExtendedKeyCode(console_.WaitKey());
  return key;
}

int PopupMenu::Run() {
  const int column = console_.CursorColumn();
  const int row = console_.CursorRow();
  Draw();
  // Nothing to pick from: no caller does this, but it must not hang.
  if (items_.empty()) return 0;

  int result = 0;
  for (bool running = true; running;) {
    items_[current_].DrawItem(console_, true);
    const std::uint16_t code = ReadKeyCode();
    // The highlight is removed before current_ changes, while the old row is still known; this
    // also leaves no row highlighted on return.
    items_[current_].DrawItem(console_, false);
    switch (code) {
      case ExtendedKeyCode(ScanCode::Up):
      case ExtendedKeyCode(ScanCode::Left):
        current_ = Previous();
        break;
      case ExtendedKeyCode(ScanCode::Down):
      case ExtendedKeyCode(ScanCode::Right):
        current_ = Next();
        break;
      case ExtendedKeyCode(ScanCode::Home):
        current_ = 0;
        break;
      case ExtendedKeyCode(ScanCode::End):
        current_ = items_.size() - 1;
        break;
      case KeyChar::Escape:
        result = 0;
        running = false;
        break;
      case KeyChar::Enter:
        // Item numbers start at 1, which leaves 0 to mean Escape.
        result = items_[current_].Index;
        running = false;
        break;
      default:
        break;
    }
  }
  console_.MoveTo(column, row);
  return result;
}

void PopupMenu::Clear() {
  items_.clear();
  current_ = 0;
}

}  // namespace quill

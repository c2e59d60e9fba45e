#include "toolkit/PopupMenu.h"

#include <algorithm>

#include "console/KeyCodes.h"

namespace quill {

namespace {
constexpr char TopLeft = '\xDA';
constexpr char TopRight = '\xBF';
constexpr char BottomLeft = '\xC0';
constexpr char BottomRight = '\xD9';
constexpr char Horizontal = '\xC4';
constexpr std::uint8_t Vertical = 0xB3;

constexpr std::uint16_t ExtendedKeyCode(std::uint8_t scanCode) { return static_cast<std::uint16_t>(scanCode << 8); }

std::string Edge(char left, std::int16_t width, char right) {
  std::string edge(1, left);
  edge.append(static_cast<std::size_t>(std::max<int>(width, 0)), Horizontal);
  edge += right;
  return edge;
}
}  // namespace

MenuItem::MenuItem(MenuItem* Prev, MenuItem* Next, std::int16_t X, std::int16_t Y, std::int16_t Index,
                   std::string_view Text)
    : Prev(Prev), Next(Next), X(X), Y(Y), Index(Index), Text(Text.substr(0, MaxText)) {}

void MenuItem::DrawItem(TextConsole& console, bool Highlight) const {
  console.SetCurrentAttr(Highlight ? PopupMenu::HighlightAttr : PopupMenu::NormalAttr);
  console.MoveTo(X, Y);
  console.WriteText(Text);
}

void PopupMenu::Init(std::int16_t X, std::int16_t Y, std::int16_t Width) {
  Done();
  x_ = X;
  y_ = Y;
  width_ = Width;
  if (width_ > MaxWidth) width_ = MaxWidth;
  if (x_ + width_ > 80) width_ = static_cast<std::int16_t>(80 - x_);
  first_ = nullptr;
  current_ = nullptr;
  count_ = 0;
}

void PopupMenu::AddItem(std::string_view Text) {
  std::string copy(Text.substr(0, MenuItem::MaxText));
  ++count_;
  copy.resize(static_cast<std::size_t>(std::max<int>(width_, 0)), ' ');
  auto item = std::make_unique<MenuItem>(nullptr, nullptr, x_, static_cast<std::int16_t>(y_ + count_ - 1), count_,
                                         copy);
  MenuItem* const added = item.get();
  items_.push_back(std::move(item));
  if (first_ == nullptr) {
    first_ = added;
    added->Prev = added;
    added->Next = added;
    return;
  }
  MenuItem* const last = first_->Prev;
  added->Prev = last;
  added->Next = first_;
  last->Next = added;
  first_->Prev = added;
}

void PopupMenu::Draw() {
  const int left = x_ - 1;
  const int right = x_ + width_;
  console_.MoveTo(left, y_ - 1);
  console_.WriteText(Edge(TopLeft, width_, TopRight));
  for (int row = y_; row < y_ + count_; ++row) {
    console_.MoveTo(left, row);
    console_.WriteChar(Vertical);
    console_.MoveTo(right, row);
    console_.WriteChar(Vertical);
  }
  console_.MoveTo(left, y_ + count_);
  console_.WriteText(Edge(BottomLeft, width_, BottomRight));

  current_ = first_;
  if (current_ == nullptr) return;
  do {
    current_->DrawItem(console_, false);
    current_ = current_->Next;
  } while (current_ != first_);
}

std::uint16_t PopupMenu::ReadKeyCode() {
  const std::uint8_t key = console_.WaitKey();
  // An extended key comes as 0 and then its scan code; a lone 0 stays 0.
  if (key == 0 && console_.KeyWaiting()) return ExtendedKeyCode(console_.WaitKey());
  return key;
}

std::int16_t PopupMenu::Run() {
  const int column = console_.CursorColumn();
  const int row = console_.CursorRow();
  Draw();
  // Nothing to pick from: no caller does this, but it must not hang.
  if (current_ == nullptr) return 0;

  std::int16_t result = 0;
  for (bool running = true; running;) {
    current_->DrawItem(console_, true);
    const std::uint16_t code = ReadKeyCode();
    current_->DrawItem(console_, false);
    switch (code) {
      case ExtendedKeyCode(ScanCode::Up):
      case ExtendedKeyCode(ScanCode::Left):
        current_ = current_->Prev;
        break;
      case ExtendedKeyCode(ScanCode::Down):
      case ExtendedKeyCode(ScanCode::Right):
        current_ = current_->Next;
        break;
      case ExtendedKeyCode(ScanCode::Home):
        current_ = first_;
        break;
      case ExtendedKeyCode(ScanCode::End):
        current_ = first_->Prev;
        break;
      case KeyChar::Escape:
        result = 0;
        running = false;
        break;
      case KeyChar::Enter:
        result = current_->Index;
        running = false;
        break;
      default:
        break;
    }
  }
  console_.MoveTo(column, row);
  return result;
}

void PopupMenu::Done() {
  // The vector owns the items; the ring links go with them.
  items_.clear();
  first_ = nullptr;
  current_ = nullptr;
  count_ = 0;
}

}  // namespace quill

#pragma once
// The boxed pick list: a column of equal-width texts inside a single-line
// box, a highlight bar moved with the cursor keys, Enter to pick, Esc to
// back out.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/TextConsole.h"

namespace quill {

// One entry of a menu, at its place on the screen.
class MenuItem {
 public:
  static constexpr std::size_t MaxText = 32;

  MenuItem(int x, int y, int index, std::string_view text);

  // Highlighted in black on light grey, otherwise light grey on black; the
  // attribute stays so afterwards.
  void DrawItem(TextConsole& console, bool highlight) const;

  int X;
  int Y;
  int Index;
  std::string Text;
};

class PopupMenu {
 public:
  static constexpr int MaxWidth = 32;
  static constexpr std::uint8_t NormalAttr = 7;
  static constexpr std::uint8_t HighlightAttr = 112;

  explicit PopupMenu(TextConsole& console) : console_(console) {}
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;

  // Drops the items held and sets the menu up empty at column x, row y; the
  // width is cut to 32 and then so that the right border stays on the screen.
  void Reset(int x, int y, int width);
  // Only the first 32 bytes of text count; the item gets exactly Width.
  void AddItem(std::string_view text);
  // The Index of the picked item, or 0 for Esc. Starts on the first item,
  // leaves the cursor where it was and the attribute at 7.
  int Run();
  // Drops the items held; the place and width stay.
  void Clear();
  // The box in the caller's attribute, then every item unhighlighted.
  void Draw();

  int X() const { return x_; }
  int Y() const { return y_; }
  int Width() const { return width_; }
  int Count() const { return static_cast<int>(items_.size()); }
  // In the order they were added: item k has Index k + 1.
  const std::vector<MenuItem>& Items() const { return items_; }
  // Where the bar is, a position in Items(); 0 while the menu is empty.
  std::size_t Current() const { return current_; }

 private:
  std::uint16_t ReadKeyCode();
  // Moving past either end comes round to the other.
  std::size_t Previous() const { return current_ == 0 ? items_.size() - 1 : current_ - 1; }
  std::size_t Next() const { return current_ + 1 == items_.size() ? 0 : current_ + 1; }

  TextConsole& console_;
  int x_ = 0;
  int y_ = 0;
  int width_ = 0;
  std::vector<MenuItem> items_;
  std::size_t current_ = 0;
};

}  // namespace quill

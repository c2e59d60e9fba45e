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

  MenuItem(std::int16_t x, std::int16_t y, std::int16_t index, std::string_view text);

  // Highlighted in black on light grey, otherwise light grey on black; the
  // attribute stays so afterwards.
  void DrawItem(TextConsole& console, bool highlight) const;

  std::int16_t X;
  std::int16_t Y;
  std::int16_t Index;
  std::string Text;
};

class PopupMenu {
 public:
  static constexpr std::int16_t MaxWidth = 32;
  static constexpr std::uint8_t NormalAttr = 7;
  static constexpr std::uint8_t HighlightAttr = 112;

  explicit PopupMenu(TextConsole& console) : console_(console) {}
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;
  ~PopupMenu() { Done(); }

  // Releases the items held, then sets the menu up empty; the width is cut
  // to 32 and then so that the right border stays on the screen.
  void Init(std::int16_t x, std::int16_t y, std::int16_t width);
  // Only the first 32 bytes of text count; the item gets exactly Width.
  void AddItem(std::string_view text);
  // The Index of the picked item, or 0 for Esc. Starts on the first item,
  // leaves the cursor where it was and the attribute at 7.
  std::int16_t Run();
  void Done();
  // The box in the caller's attribute, then every item unhighlighted.
  void Draw();

  std::int16_t X() const { return x_; }
  std::int16_t Y() const { return y_; }
  std::int16_t Width() const { return width_; }
  std::int16_t Count() const { return static_cast<std::int16_t>(items_.size()); }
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
  std::int16_t x_ = 0;
  std::int16_t y_ = 0;
  std::int16_t width_ = 0;
  std::vector<MenuItem> items_;
  std::size_t current_ = 0;
};

}  // namespace quill

#pragma once
// The boxed pick list: a column of equal-width texts inside a single-line
// box, a highlight bar moved with the cursor keys, Enter to pick, Esc to
// back out.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/TextConsole.h"

namespace quill {

// One entry of a menu. Prev and Next tie the entries into a ring in the
// order they were added; the menu owns them, the links only point.
class MenuItem {
 public:
  static constexpr std::size_t MaxText = 32;

  MenuItem(MenuItem* Prev, MenuItem* Next, std::int16_t X, std::int16_t Y, std::int16_t Index,
           std::string_view Text);

  // Highlighted in black on light grey, otherwise light grey on black; the
  // attribute stays so afterwards.
  void DrawItem(TextConsole& console, bool Highlight) const;

  MenuItem* Prev;
  MenuItem* Next;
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

  // Releases the items held, then sets the menu up empty; Width is cut to
  // 32 and then so that the right border stays within column 80.
  void Init(std::int16_t X, std::int16_t Y, std::int16_t Width);
  // Only the first 32 bytes of Text count; the item gets exactly Width.
  void AddItem(std::string_view Text);
  // The Index of the picked item, or 0 for Esc. Starts on the first item,
  // leaves the cursor where it was and the attribute at 7.
  std::int16_t Run();
  void Done();
  // The box in the caller's attribute, then every item unhighlighted.
  void Draw();

  std::int16_t X() const { return x_; }
  std::int16_t Y() const { return y_; }
  std::int16_t Width() const { return width_; }
  std::int16_t Count() const { return count_; }
  const MenuItem* First() const { return first_; }
  const MenuItem* Current() const { return current_; }

 private:
  std::uint16_t ReadKeyCode();

  TextConsole& console_;
  std::int16_t x_ = 0;
  std::int16_t y_ = 0;
  std::int16_t width_ = 0;
  std::int16_t count_ = 0;
  MenuItem* first_ = nullptr;
  MenuItem* current_ = nullptr;
  std::vector<std::unique_ptr<MenuItem>> items_;
};

}  // namespace quill

#include "setup/LineEditor.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

#include "screen/ControlBytes.h"
#include "screen/Cp437.h"
#include "screen/KeyCodes.h"
#include "screen/ProgramExit.h"
#include "screen/ScreenModel.h"
#include "screen/TextColours.h"
#include "toolkit/VideoHelpers.h"

namespace quill {

namespace {

using namespace TextColour;

constexpr std::size_t BackspaceBlanks = 5;
constexpr std::size_t DeleteBlanksAtStart = 1;
constexpr std::size_t DeleteBlanksElsewhere = 7;

constexpr auto BadArgumentsLine = Cp437("ERROR - X,Y or L are not sensible values !");
constexpr auto HaltedLine = Cp437("Programm halted.\a\a\a\a\a");

// EditLine's bounds: the opening bracket at x - 1 on the screen, x short of
// the last column, the row on the screen, and the closing bracket at
// x + length three columns short of the right edge at most.
constexpr int LowestFieldColumn = 2;
constexpr int HighestFieldColumn = ScreenModel::Columns - 1;
constexpr int HighestBracketColumn = ScreenModel::Columns - 3;

// Bytes 20h to FFh are text; below them only Backspace and Enter act.
bool IsTextCharacter(std::uint8_t code, bool anyChars) {
  if (!anyChars) return code >= '0' && code <= '9';
  return code >= 0x20;
}

std::uint8_t UpperCase(std::uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - 'a' + 'A') : code;
}

std::optional<std::uint8_t> FunctionKeySymbol(std::uint8_t scanCode) {
  if (scanCode < ScanCode::F1 || scanCode > ScanCode::F9) return std::nullopt;
  return FunctionKeySymbols[scanCode - ScanCode::F1];
}

// The text before the position, the new character, then the characters
// from the position up to length - 1: a character at the last position of
// the field falls off, and past the end of the text the character is simply
// appended.
void Insert(std::string& text, int position, int length, std::uint8_t character) {
  const auto before = std::min(static_cast<std::size_t>(position - 1), text.size());
  std::string result = text.substr(0, before);
  result.push_back(static_cast<char>(character));
  if (before < text.size()) result += text.substr(before, static_cast<std::size_t>(std::max(0, length - position)));
  text = std::move(result);
}

// Removes the character at the 1-based position, if the text reaches it.
void RemoveAt(std::string& text, int position) {
  const auto index = static_cast<std::size_t>(position - 1);
  if (index < text.size()) text.erase(index, 1);
}

int Clamp(int cursor, int length) {
  if (cursor > length) cursor = length;
  if (cursor < 1) cursor = 1;
  return cursor;
}

bool SensibleField(int x, int y, int length) {
  return !(x > HighestFieldColumn || x < LowestFieldColumn || y < 1 || y > ScreenModel::Rows ||
           x + length > HighestBracketColumn);
}

void StopForBadArguments(TextConsole& console) {
  console.ClearScreen();
  console.WriteLine(BadArgumentsLine);
  console.WriteLine(HaltedLine);
  throw ProgramExit{0};
}

// The console acts on BEL, BS, LF and CR. In the field they can only come
// from a settings file written elsewhere, and show as their glyphs like any
// other byte: no beep, no jump, nothing of them reaches the terminal.
void WriteFieldText(TextConsole& console, std::string_view text) {
  const auto actsOn = [](char byte) {
    const auto code = static_cast<std::uint8_t>(byte);
    return code == ControlByte::Bell || code == ControlByte::Backspace || code == ControlByte::LineFeed ||
           code == ControlByte::CarriageReturn;
  };
  while (!text.empty()) {
    const std::size_t plain = static_cast<std::size_t>(std::find_if(text.begin(), text.end(), actsOn) - text.begin());
    console.WriteText(text.substr(0, plain));
    if (plain == text.size()) return;
    const int column = console.CursorColumn();
    const int row = console.CursorRow();
    // A blank moves on as a glyph would, in the field's colours; unless the
    // screen scrolled, the cell is still where it was written.
    console.WriteChar(' ');
    if (console.CursorRow() >= row) {
      console.Screen().SetCell(column, row, Cell{static_cast<std::uint8_t>(text[plain]), console.CurrentAttr()});
      console.Refresh();
    }
    text.remove_prefix(plain + 1);
  }
}

void DrawField(TextConsole& console, int x, int y, int length, const std::string& text) {
  console.SetForeground(LightBlue);
  console.SetBackground(Black);
  console.MoveTo(x - 1, y);
  console.WriteChar('[');
  // Only the text: cells of the field behind it keep what they showed.
  console.SetForeground(White);
  console.SetBackground(Blue);
  WriteFieldText(console, text);
  console.SetForeground(LightBlue);
  console.SetBackground(Black);
  console.MoveTo(x + length, y);
  console.WriteChar(']');
}

// Each gives the cursor position after the key; a key with no rule changes
// nothing.
int ApplyTypedByte(std::string& text, int position, int length, bool anyChars, std::uint8_t code) {
  if (IsTextCharacter(code, anyChars)) {
    Insert(text, position, length, UpperCase(code));
    return position + 1;
  }
  if (code == KeyChar::Backspace && position > 1) {
    RemoveAt(text, position - 1);
    text.append(BackspaceBlanks, ' ');
    return position - 1;
  }
  // Enter, a Backspace at the start and the other control bytes.
  return position;
}

int ApplyExtendedKey(std::string& text, int position, int length, bool anyChars, std::uint8_t scanCode) {
  if (const auto symbol = FunctionKeySymbol(scanCode)) {
    Insert(text, position, length, *symbol);
    return position + 1;
  }
  // Moving along the field is only for free text.
  switch (scanCode) {
    case ScanCode::Home:
      return 1;
    case ScanCode::Left:
      return anyChars ? position - 1 : position;
    case ScanCode::Right:
      return anyChars ? position + 1 : position;
    case ScanCode::End:
      return anyChars ? length : position;
    case ScanCode::Delete:
      RemoveAt(text, position);
      text.append(position == 1 ? DeleteBlanksAtStart : DeleteBlanksElsewhere, ' ');
      return position;
    default:
      return position;  // Alt and Shift keys, F10, the other movement keys
  }
}

}  // namespace

void ApplyEditKey(std::string& text, std::int16_t& cursor, std::int16_t length, bool anyChars, Key key) {
  const int position = key.Extended ? ApplyExtendedKey(text, cursor, length, anyChars, key.Code)
                                    : ApplyTypedByte(text, cursor, length, anyChars, key.Code);
  cursor = static_cast<std::int16_t>(Clamp(position, length));
  const auto kept = static_cast<std::size_t>(std::max<int>(length, 0));
  if (text.size() > kept) text.resize(kept);
}

void EditLine(TextConsole& console, std::int16_t x, std::int16_t y, std::int16_t length, bool anyChars,
              std::string& text) {
  if (!SensibleField(x, y, length)) StopForBadArguments(console);
  std::int16_t cursor = 1;
  EditCursor(console);
  for (;;) {
    DrawField(console, x, y, length, text);
    console.MoveTo(x + cursor - 1, y);
    const Key key = console.WaitKeyPress();
    ApplyEditKey(text, cursor, length, anyChars, key);
    if (key == Key::Char(KeyChar::Enter)) return;
  }
}

}  // namespace quill

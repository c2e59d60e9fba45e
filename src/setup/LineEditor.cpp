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

bool IsTextCharacter(std::uint8_t code, bool anyChars) {
  if (!anyChars) return code >= '0' && code <= '9';
  return (code >= 0x20 && code <= 0x3A) || code >= 0x56;
}

std::uint8_t UpperCase(std::uint8_t code) {
  return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - 'a' + 'A') : code;
}

std::optional<std::uint8_t> FunctionKeySymbol(std::uint8_t code) {
  if (code < ScanCode::F1 || code > ScanCode::F9) return std::nullopt;
  return FunctionKeySymbols[code - ScanCode::F1];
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

}  // namespace

void ApplyEditKey(std::string& text, std::int16_t& cursor, std::int16_t length, bool anyChars, std::uint8_t keyCode) {
  int position = cursor;
  bool clamp = true;
  if (IsTextCharacter(keyCode, anyChars)) {
    Insert(text, position, length, UpperCase(keyCode));
    ++position;
  } else if (const auto symbol = FunctionKeySymbol(keyCode)) {
    Insert(text, position, length, *symbol);
    ++position;
  } else if (keyCode == KeyChar::Backspace) {
    clamp = false;
    if (position > 1) {
      RemoveAt(text, position - 1);
      text.append(BackspaceBlanks, ' ');
      --position;
    }
  } else if (keyCode == ScanCode::Home) {
    position = 1;
  } else if (keyCode == ScanCode::Left && anyChars) {
    --position;
  } else if (keyCode == ScanCode::Right && anyChars) {
    ++position;
  } else if (keyCode == ScanCode::End && anyChars) {
    position = length;
  } else if (keyCode == ScanCode::Delete) {
    RemoveAt(text, position);
    text.append(position == 1 ? DeleteBlanksAtStart : DeleteBlanksElsewhere, ' ');
  }
  // Enter and every other code leave text and cursor as they are.
  if (clamp) position = Clamp(position, length);
  cursor = static_cast<std::int16_t>(position);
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
    const std::uint8_t keyCode = console.WaitKey();
    ApplyEditKey(text, cursor, length, anyChars, keyCode);
    if (keyCode == KeyChar::Enter) return;
  }
}

}  // namespace quill

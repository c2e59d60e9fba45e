#include "setup/LineEditor.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "screen/KeyCodes.h"

namespace quill {

namespace {

// F1 to F9 (and the characters with the same codes) insert these.
constexpr std::array<std::uint8_t, 9> FunctionKeySymbols = {0xFA, 0xF9, 0xFE, 0xEC, 0xED, 0xDB, 0xC4, 0xDF, 0xDC};

constexpr std::size_t BackspaceBlanks = 5;
constexpr std::size_t DeleteBlanksAtStart = 1;
constexpr std::size_t DeleteBlanksElsewhere = 7;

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

}  // namespace quill

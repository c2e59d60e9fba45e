#include "setup/LineEditor.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "console/KeyCodes.h"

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

// The text before position p, the new character, then the characters from
// p up to L - 1: a character at position L falls off, and past the end of
// the text the character is simply appended.
void Insert(std::string& text, int p, int l, std::uint8_t character) {
  const auto before = std::min(static_cast<std::size_t>(p - 1), text.size());
  std::string result = text.substr(0, before);
  result.push_back(static_cast<char>(character));
  if (before < text.size()) result += text.substr(before, static_cast<std::size_t>(std::max(0, l - p)));
  text = std::move(result);
}

// Removes the character at 1-based position p, if the text reaches it.
void RemoveAt(std::string& text, int p) {
  const auto index = static_cast<std::size_t>(p - 1);
  if (index < text.size()) text.erase(index, 1);
}

int Clamp(int cursor, int l) {
  if (cursor > l) cursor = l;
  if (cursor < 1) cursor = 1;
  return cursor;
}

}  // namespace

void ApplyEditKey(std::string& Text, std::int16_t& Cursor, std::int16_t L, bool AnyChars, std::uint8_t KeyCode) {
  int cursor = Cursor;
  bool clamp = true;
  if (IsTextCharacter(KeyCode, AnyChars)) {
    Insert(Text, cursor, L, UpperCase(KeyCode));
    ++cursor;
  } else if (const auto symbol = FunctionKeySymbol(KeyCode)) {
    Insert(Text, cursor, L, *symbol);
    ++cursor;
  } else if (KeyCode == KeyChar::Backspace) {
    clamp = false;
    if (cursor > 1) {
      RemoveAt(Text, cursor - 1);
      Text.append(BackspaceBlanks, ' ');
      --cursor;
    }
  } else if (KeyCode == ScanCode::Home) {
    cursor = 1;
  } else if (KeyCode == ScanCode::Left && AnyChars) {
    --cursor;
  } else if (KeyCode == ScanCode::Right && AnyChars) {
    ++cursor;
  } else if (KeyCode == ScanCode::End && AnyChars) {
    cursor = L;
  } else if (KeyCode == ScanCode::Delete) {
    RemoveAt(Text, cursor);
    Text.append(cursor == 1 ? DeleteBlanksAtStart : DeleteBlanksElsewhere, ' ');
  }
  // Enter and every other code leave text and cursor as they are.
  if (clamp) cursor = Clamp(cursor, L);
  Cursor = static_cast<std::int16_t>(cursor);
  if (Text.size() > static_cast<std::size_t>(std::max<int>(L, 0))) Text.resize(static_cast<std::size_t>(std::max<int>(L, 0)));
}

}  // namespace quill

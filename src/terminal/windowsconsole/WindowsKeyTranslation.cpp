#include "terminal/windowsconsole/WindowsKeyTranslation.h"

#include <array>

#include "screen/Cp437.h"

// The BIOS looks at Alt first, then Ctrl, then Shift, and so does this.
// Letters and digits are taken by their virtual-key code, so that Alt+A and
// Ctrl+A mean the letter A on any layout, as they did under KEYB; the other
// keys of the main block by their scan code, which names the physical key.
// Ctrl+Alt with a key that yields a printable character is AltGr, and gives
// that character. Grey keys give 0 + scan code as the keypad's do (the
// program's key codes have no E0h prefix).

namespace quill {

namespace {

constexpr std::uint8_t NoCode = 0;

struct ModifiedCodes {
  std::uint8_t Plain;
  std::uint8_t Shift;
  std::uint8_t Ctrl;
  std::uint8_t Alt;
};

// F1..F12.
constexpr std::array<ModifiedCodes, 12> FunctionKeyCodes = {{
    {0x3B, 0x54, 0x5E, 0x68},
    {0x3C, 0x55, 0x5F, 0x69},
    {0x3D, 0x56, 0x60, 0x6A},
    {0x3E, 0x57, 0x61, 0x6B},
    {0x3F, 0x58, 0x62, 0x6C},
    {0x40, 0x59, 0x63, 0x6D},
    {0x41, 0x5A, 0x64, 0x6E},
    {0x42, 0x5B, 0x65, 0x6F},
    {0x43, 0x5C, 0x66, 0x70},
    {0x44, 0x5D, 0x67, 0x71},
    {0x85, 0x87, 0x89, 0x8B},
    {0x86, 0x88, 0x8A, 0x8C},
}};

struct NavigationKey {
  std::uint16_t VirtualKeyCode;
  ModifiedCodes Codes;  // Shift gives the plain code
};

constexpr std::array<NavigationKey, 11> NavigationKeys = {{
    {VirtualKey::Home, {ScanCode::Home, ScanCode::Home, 0x77, 0x97}},
    {VirtualKey::Up, {ScanCode::Up, ScanCode::Up, 0x8D, 0x98}},
    {VirtualKey::PageUp, {ScanCode::PageUp, ScanCode::PageUp, 0x84, 0x99}},
    {VirtualKey::Left, {ScanCode::Left, ScanCode::Left, 0x73, 0x9B}},
    {VirtualKey::Clear, {0x4C, 0x4C, 0x8F, NoCode}},
    {VirtualKey::Right, {ScanCode::Right, ScanCode::Right, 0x74, 0x9D}},
    {VirtualKey::End, {ScanCode::End, ScanCode::End, 0x75, 0x9F}},
    {VirtualKey::Down, {ScanCode::Down, ScanCode::Down, 0x91, 0xA0}},
    {VirtualKey::PageDown, {ScanCode::PageDown, ScanCode::PageDown, 0x76, 0xA1}},
    {VirtualKey::Insert, {ScanCode::Insert, ScanCode::Insert, 0x92, 0xA2}},
    {VirtualKey::Delete, {ScanCode::Delete, ScanCode::Delete, 0x93, 0xA3}},
}};

// The keypad's operators: plain and shifted they are characters.
constexpr std::array<NavigationKey, 4> KeypadOperators = {{
    {VirtualKey::Multiply, {NoCode, NoCode, 0x96, 0x37}},
    {VirtualKey::Subtract, {NoCode, NoCode, 0x8E, 0x4A}},
    {VirtualKey::Add, {NoCode, NoCode, 0x90, 0x4E}},
    {VirtualKey::Divide, {NoCode, NoCode, 0x95, 0xA4}},
}};

namespace PhysicalKey {
constexpr std::uint16_t Escape = 0x01;
constexpr std::uint16_t Digit2 = 0x03;
constexpr std::uint16_t Digit6 = 0x07;
constexpr std::uint16_t Minus = 0x0C;
constexpr std::uint16_t Equals = 0x0D;
constexpr std::uint16_t Backspace = 0x0E;
constexpr std::uint16_t Tab = 0x0F;
constexpr std::uint16_t OpenBracket = 0x1A;
constexpr std::uint16_t CloseBracket = 0x1B;
constexpr std::uint16_t Enter = 0x1C;
constexpr std::uint16_t Semicolon = 0x27;
constexpr std::uint16_t Quote = 0x28;
constexpr std::uint16_t BackQuote = 0x29;
constexpr std::uint16_t Backslash = 0x2B;
constexpr std::uint16_t Comma = 0x33;
constexpr std::uint16_t Period = 0x34;
constexpr std::uint16_t Slash = 0x35;
constexpr std::uint16_t Space = 0x39;
}  // namespace PhysicalKey

constexpr std::uint8_t KeypadEnterAlt = 0xA6;
constexpr std::uint8_t AltTab = 0xA5;
constexpr std::uint8_t AltMinus = 0x82;
constexpr std::uint8_t AltEquals = 0x83;
constexpr std::uint8_t CtrlTab = 0x94;
constexpr std::uint8_t ShiftTab = 0x0F;

struct Modifiers {
  bool Shift;
  bool Ctrl;
  bool Alt;
  bool Enhanced;
};

Modifiers ModifiersOf(std::uint32_t state) {
  using namespace ConsoleKeyState;
  return {(state & ConsoleKeyState::Shift) != 0, (state & (LeftCtrl | RightCtrl)) != 0,
          (state & (LeftAlt | RightAlt)) != 0, (state & Enhanced) != 0};
}

std::uint8_t Pick(const ModifiedCodes& codes, Modifiers modifiers) {
  if (modifiers.Alt) return codes.Alt;
  if (modifiers.Ctrl) return codes.Ctrl;
  if (modifiers.Shift) return codes.Shift;
  return codes.Plain;
}

std::optional<Key> ScanKey(std::uint8_t code) {
  if (code == NoCode) return std::nullopt;
  return Key::Scan(code);
}

template <std::size_t N>
const NavigationKey* Find(const std::array<NavigationKey, N>& keys, std::uint16_t virtualKeyCode) {
  for (const auto& key : keys) {
    if (key.VirtualKeyCode == virtualKeyCode) return &key;
  }
  return nullptr;
}

bool IsLetter(std::uint16_t virtualKeyCode) {
  return virtualKeyCode >= VirtualKey::LetterA && virtualKeyCode < VirtualKey::LetterA + 26;
}
bool IsDigit(std::uint16_t virtualKeyCode) {
  return virtualKeyCode >= VirtualKey::Digit0 && virtualKeyCode < VirtualKey::Digit0 + 10;
}

// The character as CP437. A glyph that sits on a control byte is not typed
// ("♪" must not act as Enter), as in the terminal's key decoder.
std::optional<Key> CharacterKey(char16_t character) {
  if (character == 0) return std::nullopt;
  if (character < 0x80) return Key::Char(static_cast<std::uint8_t>(character));
  const auto byte = Cp437FromCodePoint(character);
  if (!byte || *byte < 0x7F) return std::nullopt;
  return Key::Char(*byte);
}

std::optional<Key> AltKey(const ConsoleKeyEvent& event, Modifiers modifiers) {
  const std::uint16_t virtualKeyCode = event.VirtualKeyCode;
  if (IsLetter(virtualKeyCode))
    return ScanKey(AltLetterScanCode(static_cast<char>('A' + virtualKeyCode - VirtualKey::LetterA)));
  if (IsDigit(virtualKeyCode)) {
    const int digit = virtualKeyCode - VirtualKey::Digit0;
    return Key::Scan(static_cast<std::uint8_t>(ScanCode::Alt1 + (digit == 0 ? 9 : digit - 1)));
  }
  // Alt with the keypad's digits types a character by its number, which
  // arrives when Alt is let go; the digits themselves give nothing. With
  // Num Lock off they read as the grey keys, as Wine reports those too.
  if (const auto* key = Find(NavigationKeys, virtualKeyCode)) return ScanKey(key->Codes.Alt);
  if (const auto* key = Find(KeypadOperators, virtualKeyCode)) return ScanKey(key->Codes.Alt);
  switch (event.VirtualScanCode) {
    case PhysicalKey::Enter:
      return Key::Scan(modifiers.Enhanced ? KeypadEnterAlt : static_cast<std::uint8_t>(PhysicalKey::Enter));
    case PhysicalKey::Tab:
      return Key::Scan(AltTab);
    case PhysicalKey::Minus:
      return Key::Scan(AltMinus);
    case PhysicalKey::Equals:
      return Key::Scan(AltEquals);
    case PhysicalKey::Space:
      return Key::Char(' ');
    case PhysicalKey::Escape:
    case PhysicalKey::Backspace:
    case PhysicalKey::OpenBracket:
    case PhysicalKey::CloseBracket:
    case PhysicalKey::Semicolon:
    case PhysicalKey::Quote:
    case PhysicalKey::BackQuote:
    case PhysicalKey::Backslash:
    case PhysicalKey::Comma:
    case PhysicalKey::Period:
    case PhysicalKey::Slash:
      return Key::Scan(static_cast<std::uint8_t>(event.VirtualScanCode));
    default:
      return std::nullopt;
  }
}

std::optional<Key> CtrlKey(const ConsoleKeyEvent& event) {
  const std::uint16_t virtualKeyCode = event.VirtualKeyCode;
  if (IsLetter(virtualKeyCode)) return Key::Char(static_cast<std::uint8_t>(virtualKeyCode - VirtualKey::LetterA + 1));
  if (const auto* key = Find(NavigationKeys, virtualKeyCode)) return ScanKey(key->Codes.Ctrl);
  if (const auto* key = Find(KeypadOperators, virtualKeyCode)) return ScanKey(key->Codes.Ctrl);
  switch (event.VirtualScanCode) {
    case PhysicalKey::Digit2:
      return Key::Scan(static_cast<std::uint8_t>(PhysicalKey::Digit2));  // Ctrl+@ is NUL
    case PhysicalKey::Digit6:
      return Key::Char(0x1E);
    case PhysicalKey::Minus:
      return Key::Char(0x1F);
    case PhysicalKey::OpenBracket:
      return Key::Char(0x1B);
    case PhysicalKey::Backslash:
      return Key::Char(0x1C);
    case PhysicalKey::CloseBracket:
      return Key::Char(0x1D);
    case PhysicalKey::Enter:
      return Key::Char(0x0A);
    case PhysicalKey::Backspace:
      return Key::Char(0x7F);
    case PhysicalKey::Tab:
      return Key::Scan(CtrlTab);
    case PhysicalKey::Escape:
      return Key::Char(KeyChar::Escape);
    case PhysicalKey::Space:
      return Key::Char(' ');
    default:
      return std::nullopt;  // Ctrl+1, Ctrl+; ... had no code
  }
}

std::optional<Key> KeyDown(const ConsoleKeyEvent& event) {
  const Modifiers modifiers = ModifiersOf(event.ControlKeyState);
  const std::uint16_t virtualKeyCode = event.VirtualKeyCode;
  if (virtualKeyCode >= VirtualKey::F1 && virtualKeyCode <= VirtualKey::F12) {
    return ScanKey(Pick(FunctionKeyCodes[virtualKeyCode - VirtualKey::F1], modifiers));
  }
  // Not DEL: Wine reads ESC DEL from a terminal as Ctrl+Alt+Backspace.
  if (modifiers.Ctrl && modifiers.Alt && event.Character >= 0x20 && event.Character != 0x7F) {
    return CharacterKey(event.Character);
  }
  if (modifiers.Alt) return AltKey(event, modifiers);
  if (modifiers.Ctrl) return CtrlKey(event);
  if (modifiers.Shift && virtualKeyCode == VirtualKey::Tab) return Key::Scan(ShiftTab);
  if (const auto* key = Find(NavigationKeys, virtualKeyCode)) return ScanKey(key->Codes.Plain);
  // Wine reports Esc from a terminal without its character.
  if (virtualKeyCode == VirtualKey::Escape) return Key::Char(KeyChar::Escape);
  return CharacterKey(event.Character);
}

}  // namespace

std::optional<Key> TranslateConsoleKey(const ConsoleKeyEvent& event) {
  if (event.KeyDown) return KeyDown(event);
  if (event.VirtualKeyCode == VirtualKey::Alt) return CharacterKey(event.Character);
  return std::nullopt;
}

}  // namespace quill

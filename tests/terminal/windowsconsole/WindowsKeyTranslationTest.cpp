/*
 * Checks that TranslateConsoleKey turns one Windows console key event into the key code a PC BIOS
 * would give, or into no key. Two tables hold single events with their expected keys, one for
 * Windows and one for Wine, and a single test runs through both. The remaining tests build their
 * events in loops, to cover whole ranges: function keys, letters and the upper half of the code
 * page. Results and expectations are both passed through Show and compared as text.
 */
#include "terminal/windowsconsole/WindowsKeyTranslation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "screen/Cp437.h"

namespace quill {
namespace {

using namespace ConsoleKeyState;

constexpr std::uint32_t None = 0;

ConsoleKeyEvent Down(std::uint16_t virtualKey, std::uint16_t scan, char16_t character, std::uint32_t state = None) {
  return ConsoleKeyEvent{true, virtualKey, scan, character, state};
}
// Releases matter because of one case: letting go of Alt delivers the character typed by number on
// the keypad. Other releases must give nothing, or each press would count twice.
ConsoleKeyEvent Up(std::uint16_t virtualKey, std::uint16_t scan, char16_t character, std::uint32_t state = None) {
  return ConsoleKeyEvent{false, virtualKey, scan, character, state};
}

// Makes a failed comparison readable and keeps the two kinds of key apart: the character 1Eh shows
// as "1Eh", the extended code 1Eh as "0+1Eh", and an event without a key as "none".
std::string Show(const std::optional<Key>& key) {
  if (!key) return "none";
  char text[16];
  std::snprintf(text, sizeof text, key->Extended ? "0+%02Xh" : "%02Xh", key->Code);
  return text;
}

// An empty Expected means that the event must give no key at all, which differs from a key with
// code 0.
struct Row {
  const char* Name;
  ConsoleKeyEvent Event;
  std::optional<Key> Expected;
};

// Char is a key that arrives as a character byte, Scan one that arrives as 0 followed by a scan
// code. The same number means different keys in the two.
constexpr Key Char(std::uint8_t code) { return Key::Char(code); }
constexpr Key Scan(std::uint8_t code) { return Key::Scan(code); }

// Events as the Windows console reports them for one press.
const std::vector<Row>& WindowsRows() {
  // Several rows fix which part of an event decides. With right Alt and left Ctrl down together,
  // which is how AltGr is reported, a printable character wins: @ is typed, and one outside CP437
  // gives nothing instead of an Alt key. With no character or a control byte the same pair counts
  // as Alt. Alt with a letter follows the letter and not the place of the key, so the AZERTY row
  // has scan code 10h but expects 1Eh. The enhanced flag separates Alt+/ (35h) from the keypad's
  // (A4h).
  static const std::vector<Row> rows = {
      {"a", Down('A', 0x1E, u'a'), Char('a')},
      {"Shift+a", Down('A', 0x1E, u'A', Shift), Char('A')},
      {"Caps Lock a", Down('A', 0x1E, u'A', CapsLock), Char('A')},
      {"Enter", Down(0x0D, 0x1C, u'\r'), Char(KeyChar::Enter)},
      {"keypad Enter", Down(0x0D, 0x1C, u'\r', Enhanced), Char(KeyChar::Enter)},
      {"Esc", Down(0x1B, 0x01, 0x1B), Char(KeyChar::Escape)},
      {"Backspace", Down(0x08, 0x0E, 0x08), Char(KeyChar::Backspace)},
      {"Tab", Down(0x09, 0x0F, u'\t'), Char(KeyChar::Tab)},
      {"Shift+Tab", Down(0x09, 0x0F, u'\t', Shift), Scan(0x0F)},
      {"Space", Down(0x20, 0x39, u' '), Char(' ')},
      {"e acute (CP437 82h)", Down(0xDE, 0x28, u'é'), Char(0x82)},
      {"euro sign: not in CP437", Down('E', 0x12, u'€', RightAlt | LeftCtrl), std::nullopt},
      {"note glyph sits on CR: not typed", Down(0, 0, u'♪'), std::nullopt},
      {"house glyph is 7Fh", Down(0, 0, u'⌂'), Char(0x7F)},
      {"F1", Down(0x70, 0x3B, 0), Scan(ScanCode::F1)},
      {"F10", Down(0x79, 0x44, 0), Scan(ScanCode::F10)},
      {"Shift+F1", Down(0x70, 0x3B, 0, Shift), Scan(84)},
      {"Shift+F10", Down(0x79, 0x44, 0, Shift), Scan(93)},
      {"Ctrl+F1", Down(0x70, 0x3B, 0, LeftCtrl), Scan(94)},
      {"Ctrl+F10", Down(0x79, 0x44, 0, RightCtrl), Scan(103)},
      {"Alt+F1", Down(0x70, 0x3B, 0, LeftAlt), Scan(104)},
      {"Alt+F10", Down(0x79, 0x44, 0, RightAlt), Scan(113)},
      {"Ctrl+Shift+F5: Ctrl wins", Down(0x74, 0x3F, 0, LeftCtrl | Shift), Scan(94 + 4)},
      {"Alt+Ctrl+F2: Alt wins", Down(0x71, 0x3C, 0, LeftAlt | LeftCtrl), Scan(104 + 1)},
      {"F11", Down(0x7A, 0x57, 0), Scan(0x85)},
      {"F12", Down(0x7B, 0x58, 0), Scan(0x86)},
      {"Shift+F11", Down(0x7A, 0x57, 0, Shift), Scan(0x87)},
      {"Ctrl+F12", Down(0x7B, 0x58, 0, LeftCtrl), Scan(0x8A)},
      {"Alt+F12", Down(0x7B, 0x58, 0, LeftAlt), Scan(0x8C)},
      {"grey Up", Down(0x26, 0x48, 0, Enhanced), Scan(ScanCode::Up)},
      {"keypad Up, Num Lock off", Down(0x26, 0x48, 0), Scan(ScanCode::Up)},
      {"keypad 8, Num Lock on", Down(0x68, 0x48, u'8', NumLock), Char('8')},
      {"Shift+Up is Up", Down(0x26, 0x48, 0, Shift | Enhanced), Scan(ScanCode::Up)},
      {"grey Home", Down(0x24, 0x47, 0, Enhanced), Scan(ScanCode::Home)},
      {"grey End", Down(0x23, 0x4F, 0, Enhanced), Scan(ScanCode::End)},
      {"grey PgDn", Down(0x22, 0x51, 0, Enhanced), Scan(ScanCode::PageDown)},
      {"grey Insert", Down(0x2D, 0x52, 0, Enhanced), Scan(ScanCode::Insert)},
      {"grey Delete", Down(0x2E, 0x53, 0, Enhanced), Scan(ScanCode::Delete)},
      {"keypad 5, Num Lock off", Down(0x0C, 0x4C, 0), Scan(0x4C)},
      {"Ctrl+Left", Down(0x25, 0x4B, 0, LeftCtrl | Enhanced), Scan(0x73)},
      {"Ctrl+Home", Down(0x24, 0x47, 0, RightCtrl | Enhanced), Scan(0x77)},
      {"Ctrl+PgUp", Down(0x21, 0x49, 0, LeftCtrl | Enhanced), Scan(0x84)},
      {"Ctrl+Up", Down(0x26, 0x48, 0, LeftCtrl | Enhanced), Scan(0x8D)},
      {"Ctrl+Delete", Down(0x2E, 0x53, 0, LeftCtrl | Enhanced), Scan(0x93)},
      {"Alt+grey Up", Down(0x26, 0x48, 0, LeftAlt | Enhanced), Scan(0x98)},
      {"Alt+grey Delete", Down(0x2E, 0x53, 0, LeftAlt | Enhanced), Scan(0xA3)},
      {"Alt+keypad 6 types by number: nothing yet", Down(0x66, 0x4D, 0, LeftAlt | NumLock), std::nullopt},
      {"Alt let go after Alt+keypad 6 5", Up(0x12, 0x38, u'A'), Char('A')},
      {"Alt let go with nothing typed", Up(0x12, 0x38, 0), std::nullopt},
      {"key-up of a letter", Up('A', 0x1E, u'a'), std::nullopt},
      {"key-up of F1", Up(0x70, 0x3B, 0), std::nullopt},
      {"Alt+a", Down('A', 0x1E, u'a', LeftAlt), Scan(0x1E)},
      {"Alt+Shift+X", Down('X', 0x2D, u'X', LeftAlt | Shift), Scan(0x2D)},
      {"Alt+a on AZERTY (the key Q of a US board)", Down('A', 0x10, u'a', LeftAlt), Scan(0x1E)},
      {"Alt+1", Down('1', 0x02, u'1', LeftAlt), Scan(ScanCode::Alt1)},
      {"Alt+0", Down('0', 0x0B, u'0', LeftAlt), Scan(0x81)},
      {"Alt+-", Down(0xBD, 0x0C, u'-', LeftAlt), Scan(0x82)},
      {"Alt+=", Down(0xBB, 0x0D, u'=', LeftAlt), Scan(0x83)},
      {"Alt+Enter", Down(0x0D, 0x1C, u'\r', LeftAlt), Scan(0x1C)},
      {"Alt+keypad Enter", Down(0x0D, 0x1C, u'\r', LeftAlt | Enhanced), Scan(0xA6)},
      {"Alt+Backspace", Down(0x08, 0x0E, 0x08, LeftAlt), Scan(0x0E)},
      {"Alt+Esc", Down(0x1B, 0x01, 0x1B, LeftAlt), Scan(0x01)},
      {"Alt+[", Down(0xDB, 0x1A, u'[', LeftAlt), Scan(0x1A)},
      {"Alt+/", Down(0xBF, 0x35, u'/', LeftAlt), Scan(0x35)},
      {"Alt+keypad /", Down(0x6F, 0x35, u'/', LeftAlt | Enhanced), Scan(0xA4)},
      {"Alt+keypad *", Down(0x6A, 0x37, u'*', LeftAlt), Scan(0x37)},
      {"Alt+Space is a space", Down(0x20, 0x39, u' ', LeftAlt), Char(' ')},
      {"Alt alone", Down(0x12, 0x38, 0, LeftAlt), std::nullopt},
      {"Shift alone", Down(0x10, 0x2A, 0, Shift), std::nullopt},
      {"Ctrl alone", Down(0x11, 0x1D, 0, LeftCtrl), std::nullopt},
      {"Caps Lock", Down(0x14, 0x3A, 0), std::nullopt},
      {"Ctrl+a", Down('A', 0x1E, 0x01, LeftCtrl), Char(0x01)},
      {"Ctrl+Shift+Z", Down('Z', 0x2C, 0x1A, RightCtrl | Shift), Char(0x1A)},
      {"Ctrl+C (the break when the handler does not take it)", Down('C', 0x2E, 0x03, LeftCtrl), Char(0x03)},
      {"Ctrl+a with no character reported", Down('A', 0x1E, 0, LeftCtrl), Char(0x01)},
      {"Ctrl+2 is NUL: 0 + 3", Down('2', 0x03, 0, LeftCtrl), Scan(0x03)},
      {"Ctrl+6", Down('6', 0x07, 0x1E, LeftCtrl), Char(0x1E)},
      {"Ctrl+-", Down(0xBD, 0x0C, 0x1F, LeftCtrl), Char(0x1F)},
      {"Ctrl+[", Down(0xDB, 0x1A, 0x1B, LeftCtrl), Char(0x1B)},
      {"Ctrl+\\", Down(0xDC, 0x2B, 0x1C, LeftCtrl), Char(0x1C)},
      {"Ctrl+Enter", Down(0x0D, 0x1C, u'\n', LeftCtrl), Char(0x0A)},
      {"Ctrl+Backspace", Down(0x08, 0x0E, 0x7F, LeftCtrl), Char(0x7F)},
      {"Ctrl+Tab", Down(0x09, 0x0F, 0, LeftCtrl), Scan(0x94)},
      {"Ctrl+keypad +", Down(0x6B, 0x4E, 0, LeftCtrl), Scan(0x90)},
      {"Ctrl+1 had no code", Down('1', 0x02, 0, LeftCtrl), std::nullopt},
      {"AltGr+q on a German board: @", Down('Q', 0x10, u'@', RightAlt | LeftCtrl), Char('@')},
      {"AltGr+7 on a German board: {", Down('7', 0x08, u'{', RightAlt | LeftCtrl), Char('{')},
      {"AltGr+2 on a Czech board: e caron is not in CP437", Down('2', 0x03, u'ě', RightAlt | LeftCtrl), std::nullopt},
      {"Ctrl+Alt+a with no character is Alt+a", Down('A', 0x1E, 0, LeftAlt | LeftCtrl), Scan(0x1E)},
      {"Ctrl+Alt+a with its control byte is Alt+a", Down('A', 0x1E, 0x01, LeftAlt | LeftCtrl), Scan(0x1E)},
  };
  // The table is static, so the reference stays valid after the return and the rows are built only
  // once.
  return rows;
}

// Events recorded under Wine 8 in tmux, keys sent with tmux send-keys.
const std::vector<Row>& WineRows() {
  // These events lack details that Windows supplies, so the translation cannot insist on them.
  // Escape has to be known by its virtual key when no character comes. Alt+Up has to give 98h
  // without the enhanced flag, while Alt with a keypad digit still gives nothing; the virtual key
  // tells them apart, 26h for Up and 66h for the keypad 6.
  static const std::vector<Row> rows = {
      {"Esc comes without its character", Down(0x1B, 0x01, 0), Char(KeyChar::Escape)},
      {"Up comes without the enhanced flag", Down(0x26, 0x48, 0), Scan(ScanCode::Up)},
      {"Alt+Up comes without the enhanced flag", Down(0x26, 0x48, 0, LeftAlt), Scan(0x98)},
      {"Alt+Home", Down(0x24, 0x47, 0, LeftAlt), Scan(0x97)},
      {"ESC DEL reads as Ctrl+Alt+Backspace with DEL", Down(0x08, 0x0E, 0x7F, LeftAlt | LeftCtrl), Scan(0x0E)},
      {"ESC [ Z", Down(0x09, 0x0F, u'\t', Shift), Scan(0x0F)},
      {"a character typed with no key", Down(0, 0, u'░'), Char(0xB0)},
      {"ESC [ 1 ~ has no key", Down(0, 0, 0), std::nullopt},
      {"Ctrl+Shift+F1 (0018h)", Down(0x70, 0x3B, 0, LeftCtrl | Shift), Scan(94)},
  };
  return rows;
}

TEST(WindowsKeyTranslation, GivesTheBiosCodesOfRecordedKeyEvents) {
  for (const auto* rows : {&WindowsRows(), &WineRows()}) {
    for (const Row& row : *rows) {
      // The row's name is the only sign of which event failed, since the loop goes on after a
      // mismatch.
      EXPECT_EQ(Show(TranslateConsoleKey(row.Event)), Show(row.Expected)) << row.Name;
    }
  }
}

TEST(WindowsKeyTranslation, EveryFunctionKeyWithEveryModifier) {
  struct Modifier {
    // Two starting codes are needed because F11 and F12 do not follow on from F10: without a
    // modifier F10 is 68 (44h), but F11 is 85h.
    std::uint32_t State;
    std::uint8_t FirstCode;  // F1's
    std::uint8_t F11Code;
  };
  const Modifier modifiers[] = {{None, 59, 0x85}, {Shift, 84, 0x87}, {LeftCtrl, 94, 0x89}, {LeftAlt, 104, 0x8B}};
  for (const Modifier& modifier : modifiers) {
    for (int number = 1; number <= 12; ++number) {
      // Shift+F10 is 84 + 10 - 1 = 93, and Ctrl+F12 is 89h + 12 - 11 = 8Ah.
      const auto virtualKey = static_cast<std::uint16_t>(VirtualKey::F1 + number - 1);
      // F11 and F12 of one modifier are neighbours: 85h/86h, 87h/88h ...
      const int expected = number <= 10 ? modifier.FirstCode + number - 1 : modifier.F11Code + number - 11;
      // The scan code and character are left at 0, so the virtual key and the modifier state must
      // be enough to find the key.
      EXPECT_EQ(Show(TranslateConsoleKey(Down(virtualKey, 0, 0, modifier.State))),
                Show(Scan(static_cast<std::uint8_t>(expected))))
          << "F" << number << " with state " << modifier.State;
    }
  }
}

TEST(WindowsKeyTranslation, EveryLetterWithAltAndCtrl) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // The virtual key codes of the letters are their capital ASCII codes.
    const auto virtualKey = static_cast<std::uint16_t>(letter);
    // Adding 32 gives the small letter, as typed without Shift: 'A' is 65 and 'a' is 97. With scan
    // code 0, the expected code can only come from the letter.
    EXPECT_EQ(Show(TranslateConsoleKey(Down(virtualKey, 0, static_cast<char16_t>(letter + 32), LeftAlt))),
              Show(Scan(AltLetterScanCode(letter))))
        << "Alt+" << letter;
    // No character is reported here, so the control byte has to be worked out from the letter: A
    // gives 01h and Z gives 26, which is 1Ah.
    EXPECT_EQ(Show(TranslateConsoleKey(Down(virtualKey, 0, 0, RightCtrl))),
              Show(Char(static_cast<std::uint8_t>(letter - 'A' + 1))))
        << "Ctrl+" << letter;
  }
}

// A round trip: each byte's glyph is typed as a character without a key, and the same byte must
// come back, as B0h does for the light shade. The lower half is left out because its control bytes
// have glyphs that must not be typed, such as the note on 0Dh in the table above.
TEST(WindowsKeyTranslation, EveryCharacterOfTheCodePageFromBitEightUp) {
  // The counter is an int because an 8-bit one would wrap from FFh to 0 and the loop would not
  // end.
  for (int byte = 0x80; byte < 0x100; ++byte) {
    const auto glyph = static_cast<char16_t>(Cp437Glyph(static_cast<std::uint8_t>(byte)));
    EXPECT_EQ(Show(TranslateConsoleKey(Down(0, 0, glyph))), Show(Char(static_cast<std::uint8_t>(byte)))) << byte;
  }
}

}  // namespace
}  // namespace quill

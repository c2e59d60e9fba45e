#pragma once
// PC keyboard codes as the BIOS delivers them. An ordinary key is its
// character; an extended key is the byte 0 followed by one of these scan
// codes. Every layer that reads keys takes its names from here.

#include <cstdint>

#include "screen/ControlBytes.h"

namespace quill::ScanCode {

inline constexpr std::uint8_t F1 = 0x3B;
inline constexpr std::uint8_t F2 = 0x3C;
inline constexpr std::uint8_t F3 = 0x3D;
inline constexpr std::uint8_t F4 = 0x3E;
inline constexpr std::uint8_t F5 = 0x3F;
inline constexpr std::uint8_t F6 = 0x40;
inline constexpr std::uint8_t F7 = 0x41;
inline constexpr std::uint8_t F8 = 0x42;
inline constexpr std::uint8_t F9 = 0x43;
inline constexpr std::uint8_t F10 = 0x44;
inline constexpr std::uint8_t Home = 0x47;
inline constexpr std::uint8_t Up = 0x48;
inline constexpr std::uint8_t PageUp = 0x49;
inline constexpr std::uint8_t Left = 0x4B;
inline constexpr std::uint8_t Right = 0x4D;
inline constexpr std::uint8_t End = 0x4F;
inline constexpr std::uint8_t Down = 0x50;
inline constexpr std::uint8_t PageDown = 0x51;
inline constexpr std::uint8_t Insert = 0x52;
inline constexpr std::uint8_t Delete = 0x53;
inline constexpr std::uint8_t ShiftF1 = 0x54;  // Shift+F1..F10 run 0x54..0x5D
inline constexpr std::uint8_t ShiftF10 = 0x5D;
inline constexpr std::uint8_t CtrlF1 = 0x5E;  // Ctrl+F1..F10 run 0x5E..0x67
inline constexpr std::uint8_t AltF1 = 0x68;   // Alt+F1..F10 run 0x68..0x71
inline constexpr std::uint8_t Alt1 = 0x78;    // Alt+1..9, Alt+0 run 0x78..0x81

}  // namespace quill::ScanCode

// The keys that type a control byte, under their keys' names.
namespace quill::KeyChar {

inline constexpr std::uint8_t CtrlC = ControlByte::EndOfText;
inline constexpr std::uint8_t Backspace = ControlByte::Backspace;
inline constexpr std::uint8_t Tab = ControlByte::Tab;
inline constexpr std::uint8_t Enter = ControlByte::CarriageReturn;
inline constexpr std::uint8_t Escape = ControlByte::Escape;

}  // namespace quill::KeyChar

namespace quill {

// One key press: either a character (Extended false) or an extended key
// given by its scan code.
struct Key {
  bool Extended = false;
  std::uint8_t Code = 0;

  static constexpr Key Char(std::uint8_t character) { return Key{false, character}; }
  static constexpr Key Scan(std::uint8_t scanCode) { return Key{true, scanCode}; }
  friend constexpr bool operator==(const Key&, const Key&) = default;
};

// The scan code of Alt with a letter, as the PC keyboard reports it
// (Alt+X gives 2Dh); 0 for anything that is not an ASCII letter.
constexpr std::uint8_t AltLetterScanCode(char letter) {
  constexpr std::uint8_t byLetter[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                         0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (letter >= 'a' && letter <= 'z') return byLetter[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return byLetter[letter - 'A'];
  return 0;
}

}  // namespace quill

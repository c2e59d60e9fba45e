#pragma once
// The Windows console's key events turned into PC key codes as the enhanced
// keyboard BIOS (interrupt 16h, function 10h) made them. Pure: the event's
// fields go in, a key comes out, so the whole table is tested without a
// console.

#include <cstdint>
#include <optional>

#include "platform/WindowsConsole.h"
#include "screen/KeyCodes.h"

namespace quill {

// The dwControlKeyState bits of a console key event (their values are the
// console's own).
namespace ConsoleKeyState {
inline constexpr std::uint32_t RightAlt = 0x0001;
inline constexpr std::uint32_t LeftAlt = 0x0002;
inline constexpr std::uint32_t RightCtrl = 0x0004;
inline constexpr std::uint32_t LeftCtrl = 0x0008;
inline constexpr std::uint32_t Shift = 0x0010;
inline constexpr std::uint32_t NumLock = 0x0020;
inline constexpr std::uint32_t ScrollLock = 0x0040;
inline constexpr std::uint32_t CapsLock = 0x0080;
inline constexpr std::uint32_t Enhanced = 0x0100;  // a grey key of the enhanced keyboard
}  // namespace ConsoleKeyState

// The virtual-key codes the translation looks at.
namespace VirtualKey {
inline constexpr std::uint16_t Tab = 0x09;
inline constexpr std::uint16_t Clear = 0x0C;  // keypad 5 without Num Lock
inline constexpr std::uint16_t Alt = 0x12;
inline constexpr std::uint16_t Escape = 0x1B;
inline constexpr std::uint16_t PageUp = 0x21;
inline constexpr std::uint16_t PageDown = 0x22;
inline constexpr std::uint16_t End = 0x23;
inline constexpr std::uint16_t Home = 0x24;
inline constexpr std::uint16_t Left = 0x25;
inline constexpr std::uint16_t Up = 0x26;
inline constexpr std::uint16_t Right = 0x27;
inline constexpr std::uint16_t Down = 0x28;
inline constexpr std::uint16_t Insert = 0x2D;
inline constexpr std::uint16_t Delete = 0x2E;
inline constexpr std::uint16_t Digit0 = 0x30;    // '0'..'9'
inline constexpr std::uint16_t LetterA = 0x41;   // 'A'..'Z'
inline constexpr std::uint16_t Multiply = 0x6A;  // the keypad's * + - /
inline constexpr std::uint16_t Add = 0x6B;
inline constexpr std::uint16_t Subtract = 0x6D;
inline constexpr std::uint16_t Divide = 0x6F;
inline constexpr std::uint16_t F1 = 0x70;  // F1..F12 run 0x70..0x7B
inline constexpr std::uint16_t F12 = 0x7B;
}  // namespace VirtualKey

// The key this event gives, if any: key-up events give none (but the
// release of Alt after a character typed on the keypad gives that
// character), nor do the modifier keys alone, a character code page 437
// lacks, or a combination the BIOS had no code for.
std::optional<Key> TranslateConsoleKey(const ConsoleKeyEvent& event);

}  // namespace quill

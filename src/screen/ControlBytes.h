#pragma once
// The control bytes a PC screen (and an ANSI terminal drawing on one) acts
// on instead of showing their glyphs, and the keyboard's Ctrl-C. One name
// per byte value: the key names in KeyCodes.h are made from these.

#include <cstdint>

namespace quill::ControlByte {

inline constexpr std::uint8_t EndOfText = 0x03;  // Ctrl-C
inline constexpr std::uint8_t Bell = 0x07;
inline constexpr std::uint8_t Backspace = 0x08;
inline constexpr std::uint8_t Tab = 0x09;
inline constexpr std::uint8_t LineFeed = 0x0A;
inline constexpr std::uint8_t CarriageReturn = 0x0D;
inline constexpr std::uint8_t EndOfFile = 0x1A;  // Ctrl-Z
inline constexpr std::uint8_t Escape = 0x1B;

}  // namespace quill::ControlByte

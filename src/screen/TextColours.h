#pragma once
// Names for the colour numbers of the PC text palette, as the screens use
// them with SetForeground and SetBackground, and the blink bit.

#include <cstdint>

namespace quill::TextColour {

inline constexpr std::uint8_t Black = 0;
inline constexpr std::uint8_t Blue = 1;
inline constexpr std::uint8_t Green = 2;
inline constexpr std::uint8_t Cyan = 3;
inline constexpr std::uint8_t Red = 4;
inline constexpr std::uint8_t Magenta = 5;
inline constexpr std::uint8_t Brown = 6;
inline constexpr std::uint8_t LightGrey = 7;
inline constexpr std::uint8_t DarkGrey = 8;
inline constexpr std::uint8_t LightBlue = 9;
inline constexpr std::uint8_t LightGreen = 10;
inline constexpr std::uint8_t LightCyan = 11;
inline constexpr std::uint8_t LightRed = 12;
inline constexpr std::uint8_t LightMagenta = 13;
inline constexpr std::uint8_t Yellow = 14;
inline constexpr std::uint8_t White = 15;

// The attribute bit that makes a cell blink; added to a foreground colour
// (LightRed + Blink) it asks SetForeground for a blinking one.
inline constexpr std::uint8_t Blink = 0x80;

// The parts of an attribute byte below the blink bit: the foreground
// colour 0..15 and the background colour 0..7 times 16.
inline constexpr std::uint8_t ForegroundBits = 0x0F;
inline constexpr std::uint8_t BackgroundBits = 0x70;

}  // namespace quill::TextColour

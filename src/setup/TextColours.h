#pragma once
// Names for the PC text palette's colour numbers that the setup screens use.

#include <cstdint>

namespace quill::TextColour {

inline constexpr std::uint8_t Black = 0;
inline constexpr std::uint8_t Blue = 1;
inline constexpr std::uint8_t Cyan = 3;
inline constexpr std::uint8_t LightGrey = 7;
inline constexpr std::uint8_t LightBlue = 9;
inline constexpr std::uint8_t White = 15;

}  // namespace quill::TextColour

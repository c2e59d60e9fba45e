#pragma once
// The PC text colours 0..7 and the ANSI/ECMA-48 colour numbers name the
// same eight colours in different orders (blue and red, cyan and brown
// trade places). The exchange is its own inverse, so one table serves
// both ways.

#include <array>
#include <cstdint>

namespace quill {

inline constexpr std::array<std::uint8_t, 8> AnsiOfVga = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr std::uint8_t AnsiColourOfVga(std::uint8_t vga) { return AnsiOfVga[vga & 7]; }
constexpr std::uint8_t VgaColourOfAnsi(std::uint8_t ansi) { return AnsiOfVga[ansi & 7]; }

}  // namespace quill

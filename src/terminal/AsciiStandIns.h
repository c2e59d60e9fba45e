#pragma once
// The printable ASCII character nearest to each CP437 glyph, for terminals
// that cannot show the glyph itself: letters without their accents, line
// graphics as "-", "|" and "+", blocks as "#", the pictures of the control
// bytes as look-alikes ("o" for the faces, "<" ">" "^" "v" for arrows).

#include <cstdint>
#include <string_view>

namespace quill {

inline constexpr std::string_view AsciiStandInTable =
    " oo*****#o#oo***><|!PS#|^v><+-^v"
    " !\"#$%&'()*+,-./0123456789:;<=>?"
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAAEeEooouuyOUcLYPf"
    "aiounNao?--%%!<>###|++++++|+++++"
    "++++-++++++++-+++++++++++++#####"
    "aBGpSsutFOOd8fen=+><||/~o..vn2# ";
static_assert(AsciiStandInTable.size() == 256);

constexpr char AsciiStandIn(std::uint8_t glyph) { return AsciiStandInTable[glyph]; }

}  // namespace quill

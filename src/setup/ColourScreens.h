#pragma once
// The two colour items of the setup: the separator colour list and the
// fifteen PCBoard colour screens with their preview.

#include <array>
#include <cstdint>
#include <string_view>

#include "config/ConfigRecord.h"
#include "screen/Cp437.h"
#include "screen/TextConsole.h"
#include "toolkit/PopupMenu.h"

namespace quill {

// The pick list both items offer, in the order of the colour table; the
// fourth text is one longer, with a trailing space.
namespace colour_list {
inline constexpr auto Green = Cp437(" <≡>    GReeN     <≡>");
inline constexpr auto Cyan = Cp437(" <≡>     CYaN     <≡>");
inline constexpr auto Red = Cp437(" <≡>      ReD     <≡>");
inline constexpr auto Magenta = Cp437(" <≡>    MaGeNTa   <≡> ");
inline constexpr auto Blue = Cp437(" <≡>     BLue     <≡>");
inline constexpr auto Yellow = Cp437(" <≡>    YeLLoW    <≡>");
inline constexpr auto White = Cp437(" <≡>     WHiTe    <≡>");
}  // namespace colour_list

inline constexpr std::array<std::string_view, 7> ColourListTexts = {
    colour_list::Green, colour_list::Cyan,   colour_list::Red,   colour_list::Magenta,
    colour_list::Blue,  colour_list::Yellow, colour_list::White,
};

// Sets SeparatorAttr from the list drawn over the main menu; Esc keeps it.
void ChooseSeparatorColour(TextConsole& console, PopupMenu& menu, ConfigRecord& record);

// The screen colour of the picked entry, or 0 for Esc.
std::uint8_t PickColour(TextConsole& console, PopupMenu& menu);

// One screen per PCBoard colour 1 to 15; Esc keeps that colour's mapping.
void MapPcbColours(TextConsole& console, PopupMenu& menu, ConfigRecord& record);

}  // namespace quill

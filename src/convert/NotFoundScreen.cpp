/*
 * Replaces the screen's contents with the banner and a blinking notice that there is no list.
 */
#include "convert/NotFoundScreen.h"

#include "screen/Cp437.h"
#include "screen/TextColours.h"
#include "toolkit/Banner.h"

namespace quill {

namespace {
constexpr auto NotFoundText = Cp437("FiLeS.BBS NoT FoUND!");
constexpr std::uint8_t BlinkingLightRed = TextColour::LightRed + TextColour::Blink;
constexpr std::uint8_t LightGrey = TextColour::LightGrey;
}  // namespace

void ShowNotFoundScreen(TextConsole& console) {
  console.ClearScreen();
  DrawStandardBanner(console);
  console.WriteLine();
  console.WriteLine();
  console.SetForeground(BlinkingLightRed);
  console.WriteLine(NotFoundText);
  // Without this, text written afterwards would go on blinking in light red.
  console.SetForeground(LightGrey);
}

}  // namespace quill

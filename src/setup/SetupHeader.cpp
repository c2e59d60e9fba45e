/*
 * Clears before drawing, since clearing later would wipe the banner; the 24-character title then
 * fills columns 29 to 52 of row 3.
 */
#include "setup/SetupHeader.h"

#include "screen/Cp437.h"
#include "toolkit/Banner.h"

namespace quill {

namespace {
constexpr auto SetupTitle = Cp437(" .∙■█ SeTuP-uTiLiTY █■∙.");
static_assert(SetupTitle.Size == 24);
}  // namespace

void DrawSetupHeader(TextConsole& console) {
  console.ClearScreen();
  DrawStandardBanner(console);
  console.MoveTo(29, 3);
  console.SetForeground(TitleColour);
  console.WriteText(SetupTitle);
}

}  // namespace quill

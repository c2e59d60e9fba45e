#pragma once
// The program's name plate: the one-row banners that the help, not-found,
// conversion and setup screens start with, the texts they share, and the
// title rows every setup screen draws.

#include "screen/Cp437.h"
#include "screen/TextColours.h"
#include "screen/TextConsole.h"

namespace quill {

inline constexpr auto BannerTitle = Cp437("(■[≡QuiLL V0.3≡]■)");
inline constexpr auto SetupBannerTitle = Cp437("≡QuiLL V0.3■FiLeS.BBS-CoNVeRTeR≡");
// Six spaces, then the year and the credit (20 characters).
inline constexpr auto AuthorshipLine = Cp437("      (C) 2026 QuiLL-CReW!");
inline constexpr auto GroupLine = Cp437("      -─═φ GHoSTS oF THe WiRe φ═─-");
inline constexpr auto SetupGroupLine = Cp437("    -─═φ GHoSTS oF THe WiRe φ═─-");
inline constexpr auto SetupTitle = Cp437(" .∙■█ SeTuP-uTiLiTY █■∙.");

inline constexpr std::uint8_t TitleColour = TextColour::Green;
inline constexpr std::uint8_t AuthorshipColour = TextColour::LightGreen;
inline constexpr std::uint8_t GroupColour = TextColour::Magenta;

// Row 1 from column 1, 78 columns; nothing is cleared, no line end written.
void DrawStandardBanner(TextConsole& console);
// The longer banner of the setup's start; 90 columns, so it wraps to row 2.
void DrawSetupEntryBanner(TextConsole& console);
// Clears the screen and draws the setup's title rows (rows 1 and 3).
void DrawSetupHeader(TextConsole& console);

}  // namespace quill

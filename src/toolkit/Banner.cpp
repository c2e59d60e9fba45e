/*
 * One routine writes title, credit and group line in a single run, each in its own colour; the two
 * banners differ only in the texts they pass to it.
 */
#include "toolkit/Banner.h"

#include <string_view>

namespace quill {

namespace {
// The 24-character title covers columns 29 to 52, which centres it in 80 columns.
constexpr int SetupTitleColumn = 29;
constexpr int SetupTitleRow = 3;

void DrawBanner(TextConsole& console, std::string_view title, std::string_view groupLine) {
  console.MoveTo(1, 1);
  console.SetForeground(TitleColour);
  console.WriteText(title);
  console.SetForeground(AuthorshipColour);
  console.WriteText(AuthorshipLine);
  console.SetForeground(GroupColour);
  console.WriteText(groupLine);
}
}  // namespace

// Sizes count characters, not UTF-8 bytes: 18 + 26 + 34 gives the standard banner's 78 columns.
static_assert(BannerTitle.Size == 18 && AuthorshipLine.Size == 26 && GroupLine.Size == 34);
static_assert(SetupBannerTitle.Size == 32 && SetupGroupLine.Size == 32 && SetupTitle.Size == 24);

void DrawStandardBanner(TextConsole& console) { DrawBanner(console, BannerTitle, GroupLine); }

void DrawSetupEntryBanner(TextConsole& console) { DrawBanner(console, SetupBannerTitle, SetupGroupLine); }

void DrawSetupHeader(TextConsole& console) {
  console.ClearScreen();
  DrawStandardBanner(console);
  console.MoveTo(SetupTitleColumn, SetupTitleRow);
  console.SetForeground(TitleColour);
  console.WriteText(SetupTitle);
}

}  // namespace quill

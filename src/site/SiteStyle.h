#pragma once
// The site's one style sheet: the canvas's colours and face as `quill view
// --html` has them, the VGA font where the site carries it, the canvas
// scaled down to a phone's width, and the index's table, which reflows
// there.

#include <string>

namespace quill {

// The font file as the site holds it, from the top folder.
inline constexpr std::string_view SiteFontFile = "fonts/Px_IBM_VGA8.ttf";
inline constexpr std::string_view SiteFontFamily = "Px IBM VGA8";

std::string SiteStyle(bool withFont);

}  // namespace quill

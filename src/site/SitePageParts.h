#pragma once
// What every page of the site starts and ends with: a page loads nothing
// from elsewhere (its Content-Security-Policy says so to the browser), and
// only the index runs a script, its own file beside it.

#include <string>
#include <string_view>

namespace quill {

enum class PageScripts { None, OwnFiles };

// Up to and with <body>; title is UTF-8, up names the way to the site's
// top folder from the page ("" or "../").
std::string SitePageStart(std::string_view title, std::string_view up, PageScripts scripts = PageScripts::None);
std::string SitePageEnd();

}  // namespace quill

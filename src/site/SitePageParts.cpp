#include "site/SitePageParts.h"

#include "view/HtmlPage.h"

namespace quill {

namespace {

// Styles and fonts from the site's own files only; no frames, forms that
// post nowhere, no base to move the links.
constexpr std::string_view Policy =
    "default-src 'none'; style-src 'self'; font-src 'self'; img-src 'self'; base-uri 'none'; form-action 'none'";

}  // namespace

std::string SitePageStart(std::string_view title, std::string_view up, PageScripts scripts) {
  std::string start = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n";
  start += "<meta http-equiv=\"Content-Security-Policy\" content=\"";
  start += Policy;
  if (scripts == PageScripts::OwnFiles) start += "; script-src 'self'";
  start += "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  start += "<title>" + HtmlText(title) + "</title>\n";
  start += "<link rel=\"stylesheet\" href=\"" + std::string(up) + "site.css\">\n</head>\n<body>\n";
  return start;
}

std::string SitePageEnd() { return "</body>\n</html>\n"; }

}  // namespace quill

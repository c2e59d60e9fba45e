#include "site/SiteStyle.h"

#include "view/HtmlPage.h"

namespace quill {

namespace {

// The face's cell is half as wide as high (the VGA's 8x16): 80 columns are
// 40 em. Without it the widest common fallback, DejaVu Sans Mono, takes
// 48.2 em. The canvas's font size is the page's width over that, at most
// the 16 pixels of a desktop page, so the 80 columns fit any phone; a face
// wider still scrolls inside the drawing, never the page.
constexpr std::string_view FittedCanvas = R"(body { padding: 8px; }
pre { font-size: min(16px, calc((100vw - 16px) / %EMS%)); max-width: 100%; overflow-x: auto; overflow-y: hidden; }
.e:target { outline: 1px solid #55ffff; }
nav, h1, p, form, table, ol {
  font-family: "Px IBM VGA8", "DejaVu Sans Mono", Consolas, "Liberation Mono", "Courier New", monospace;
  color: #aaaaaa;
}
nav, p { margin: 0 0 8px 0; }
/* Heights of their own, not the face's: the drawing below stays where it
   is when the site's face has loaded, and a link to an entry with it. */
nav, h1 { line-height: 1.25; }
h1 { margin: 0 0 8px 0; font-size: 20px; font-weight: normal; color: #ffffff; overflow-wrap: anywhere; }
a { color: #55ffff; }
a:visited { color: #55ff55; }
table { border-collapse: collapse; width: 100%; max-width: 960px; }
th, td { padding: 4px 8px; text-align: left; vertical-align: top; border-bottom: 1px solid #555555; }
th { color: #ffffff; font-weight: normal; }
td.n { text-align: right; white-space: nowrap; }
td.t { overflow-wrap: anywhere; }
form { margin: 0 0 8px 0; }
input { font: inherit; font-size: 16px; width: min(30em, 100%); box-sizing: border-box;
  background: #000000; color: #ffffff; border: 1px solid #aaaaaa; padding: 4px; }
ol { padding-left: 2em; max-width: 960px; }
li { margin-bottom: 4px; overflow-wrap: anywhere; }
li span { color: #aaaaaa; }
/* A phone: each area a block of its own, its figures under its title. */
@media (max-width: 600px) {
  thead { display: none; }
  tr, td.t { display: block; }
  tr { padding: 6px 0; border-bottom: 1px solid #555555; }
  td { border: none; padding: 0 4px; }
  td.n { display: inline; }
  td.n::before { content: attr(data-label) " "; color: #555555; }
}
)";

// Block: a moment of nothing beats a moment of the wider fallback.
std::string FontFace() {
  return "@font-face {\n  font-family: \"" + std::string(SiteFontFamily) + "\";\n  src: url(\"" +
         std::string(SiteFontFile) + "\") format(\"truetype\");\n  font-display: block;\n}\n";
}

}  // namespace

// With the site's own face a row is its 1 em, before the face has loaded
// too: a link to an entry scrolls to the row it keeps.
constexpr std::string_view FontRows = "pre { line-height: 1; }\n";

std::string SiteStyle(bool withFont) {
  std::string style = withFont ? FontFace() : std::string();
  style += HtmlCanvasStyle();
  if (withFont) style += FontRows;
  std::string fitted(FittedCanvas);
  const std::string_view ems = withFont ? "40" : "48.2";
  fitted.replace(fitted.find("%EMS%"), 5, ems);
  style += fitted;
  return style;
}

}  // namespace quill

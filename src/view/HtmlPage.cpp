#include "view/HtmlPage.h"

#include <array>
#include <cstdio>

#include "platform/ShownName.h"
#include "screen/Cp437.h"
#include "screen/TextColours.h"
#include "terminal/TerminalColours.h"
#include "text/Utf8.h"

namespace quill {

namespace {

constexpr int TextColours = 16;
constexpr int BackgroundColours = 8;

constexpr std::string_view PageStart = R"(<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>)";

// The faces first that draw the PC's own 8x16 glyphs, then common monospace
// faces, then whatever the reader has: the columns stay aligned with any
// monospace face. A row is as high as the face's own line (its ascent and
// descent), so that block glyphs meet and underscores stay clear of the next
// row. Blinking keeps the VGA card's pace: 32 frames on and 32 off at 70 Hz.
constexpr std::string_view CanvasRules = R"(body { margin: 0; padding: 16px; background: #000000; }
pre {
  margin: 0; width: 80ch; white-space: pre;
  font-family: "Px437 IBM VGA 8x16", "PxPlus IBM VGA 8x16", "Px IBM VGA8", "PxPlus IBM VGA8", "Perfect DOS VGA 437",
    "Less Perfect DOS VGA", "DejaVu Sans Mono", Consolas, "Liberation Mono", "Courier New", monospace;
  font-size: 16px; line-height: normal; font-kerning: none; font-variant-ligatures: none;
  -webkit-text-size-adjust: none; text-size-adjust: none;
  color: #aaaaaa; background: #000000;
}
.k { animation: blink 0.914s step-end infinite; }
@keyframes blink { 50% { color: transparent; } }
@media (prefers-reduced-motion: reduce) { .k { animation: none; } }
)";

constexpr std::string_view PageEnd = "</pre>\n</body>\n</html>\n";

std::string HexColour(int textColour) {
  const Rgb8 rgb = ScaleToRgb8(ScreenModel{}.TextColour(static_cast<std::uint8_t>(textColour)));
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "#%02x%02x%02x", rgb.Red, rgb.Green, rgb.Blue);
  return text.data();
}

char HexDigit(int value) { return "0123456789ABCDEF"[value & 15]; }

std::string ColourRules() {
  std::string rules;
  for (int colour = 0; colour < TextColours; ++colour) {
    rules += std::string(".f") + HexDigit(colour) + " { color: " + HexColour(colour) + "; }\n";
  }
  for (int colour = 0; colour < BackgroundColours; ++colour) {
    rules += std::string(".b") + HexDigit(colour) + " { background: " + HexColour(colour) + "; }\n";
  }
  return rules;
}

// Text of the page's own that stands between tags or in a double-quoted attribute.
void AppendEscaped(std::string& out, char32_t character, std::string_view utf8) {
  switch (character) {
    case '&':
      out += "&amp;";
      return;
    case '<':
      out += "&lt;";
      return;
    case '>':
      out += "&gt;";
      return;
    case '"':
      out += "&quot;";
      return;
    default:
      out += utf8;
  }
}

void AppendGlyph(std::string& out, std::uint8_t glyph) {
  std::string utf8;
  AppendCp437AsUtf8(utf8, glyph);
  AppendEscaped(out, Cp437Glyph(glyph), utf8);
}

// The file name as the title, shown as messages show it and with every
// byte that is not UTF-8 escaped too: the page is UTF-8 whatever the name.
std::string TitleText(std::string_view title) {
  std::string text;
  for (const char byte : ShownUtf8Name(title)) {
    AppendEscaped(text, static_cast<unsigned char>(byte), std::string_view(&byte, 1));
  }
  return text;
}

bool BlankOnBlack(Cell cell) {
  const bool blankGlyph = cell.Glyph == ' ' || cell.Glyph == 0x00 || cell.Glyph == 0xFF;
  return blankGlyph && (cell.Attr & TextColour::BackgroundBits) == 0;
}

}  // namespace

std::string HtmlText(std::string_view utf8) {
  std::string text;
  while (!utf8.empty()) {
    const Utf8Step step = DecodeUtf8(utf8);
    const std::string_view bytes = utf8.substr(0, step.Length);
    utf8.remove_prefix(step.Length);
    if (step.Kind != Utf8Step::Outcome::Character) {
      text += "\uFFFD";
    } else if (step.CodePoint >= 0x20 && step.CodePoint != 0x7F && (step.CodePoint < 0x80 || step.CodePoint > 0x9F)) {
      AppendEscaped(text, step.CodePoint, bytes);
    }
  }
  return text;
}

std::string HtmlCanvasStyle() { return std::string(CanvasRules) + ColourRules(); }

std::string HtmlClassesOf(std::uint8_t attr) {
  std::string classes = {'f', HexDigit(attr & TextColour::ForegroundBits), ' ', 'b',
                         HexDigit((attr & TextColour::BackgroundBits) >> 4)};
  if ((attr & TextColour::Blink) != 0) classes += " k";
  return classes;
}

std::string HtmlRowText(const Canvas& canvas, int row) {
  const auto cells = canvas.Row(row);
  std::size_t end = cells.size();
  while (end > 0 && BlankOnBlack(cells[end - 1])) --end;

  std::string text;
  for (std::size_t at = 0; at < end;) {
    const std::uint8_t attr = cells[at].Attr;
    text += "<span class=\"" + HtmlClassesOf(attr) + "\">";
    for (; at < end && cells[at].Attr == attr; ++at) AppendGlyph(text, cells[at].Glyph);
    text += "</span>";
  }
  text += '\n';
  return text;
}

Status WriteHtmlPage(const Canvas& canvas, std::string_view title, OutputWriter& out) {
  // A parser drops the line end right after <pre>; this one is there to be
  // dropped, so that a blank first row stays.
  const std::string head = std::string(PageStart) + TitleText(title) + "</title>\n<style>\n" + HtmlCanvasStyle() +
                           "</style>\n</head>\n<body>\n<pre>\n";
  if (const Status written = out.Write(head); !written) return written;
  for (int row = 1; row <= canvas.Rows(); ++row) {
    if (const Status written = out.Write(HtmlRowText(canvas, row)); !written) return written;
  }
  if (const Status written = out.Write(PageEnd); !written) return written;
  return out.Flush();
}

}  // namespace quill

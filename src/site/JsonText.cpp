#include "site/JsonText.h"

#include <array>
#include <cstdio>

#include "text/Utf8.h"

namespace quill {

namespace {

void AppendEscape(std::string& out, char32_t unit) {
  // Six characters and the closing zero fit for any unit up to FFFF.
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "\\u%04X", static_cast<unsigned>(unit));
  out += text.data();
}

}  // namespace

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  while (!utf8.empty()) {
    const Utf8Step step = DecodeUtf8(utf8);
    utf8.remove_prefix(step.Length);
    const char32_t point = step.Kind == Utf8Step::Outcome::Character ? step.CodePoint : U'\uFFFD';
    if (point == '"' || point == '\\') {
      out += '\\';
      out += static_cast<char>(point);
    } else if (point >= 0x20 && point < 0x7F && point != '<' && point != '>' && point != '&') {
      out += static_cast<char>(point);
    } else if (point <= 0xFFFF) {
      AppendEscape(out, point);
    } else {
      // Past the first plane, as a pair of surrogates.
      const char32_t offset = point - 0x10000;
      // U+1F600 leaves offset F600h: its high bits, 3Dh, give D83D and its low ten, 200h, give
      // DE00.
      AppendEscape(out, 0xD800 + (offset >> 10));
      AppendEscape(out, 0xDC00 + (offset & 0x3FF));
    }
  }
  out += '"';
  return out;
}

}  // namespace quill

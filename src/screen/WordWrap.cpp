#include "screen/WordWrap.h"

namespace quill {

std::vector<std::string> WrapAtWords(std::string_view text, std::size_t width) {
  std::vector<std::string> rows;
  if (width == 0) return rows;
  while (!text.empty()) {
    if (text.size() <= width) {
      rows.emplace_back(text);
      break;
    }
    // The last blank that leaves the row within width; none: a hard cut.
    const std::size_t blank = text.rfind(' ', width);
    const bool atBlank = blank != std::string_view::npos && blank > 0;
    const std::size_t cut = atBlank ? blank : width;
    rows.emplace_back(text.substr(0, cut));
    text.remove_prefix(atBlank ? cut + 1 : cut);
  }
  return rows;
}

}  // namespace quill

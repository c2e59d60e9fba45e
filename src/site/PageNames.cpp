#include "site/PageNames.h"

namespace quill {

namespace {

// Enough to tell areas apart; a file name of any file system takes it.
constexpr std::size_t LongestStem = 48;

std::string Stem(std::string_view name) {
  std::string stem;
  for (const char byte : name) {
    if (stem.size() >= LongestStem) break;
    if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
      stem += byte;
    } else if (byte >= 'A' && byte <= 'Z') {
      stem += static_cast<char>(byte - 'A' + 'a');
    } else if (!stem.empty() && stem.back() != '-') {
      stem += '-';
    }
  }
  while (!stem.empty() && stem.back() == '-') stem.pop_back();
  return stem.empty() ? std::string("area") : stem;
}

}  // namespace

std::string PageNames::Next(std::string_view areaName) { return names_.Take(Stem(areaName)) + ".html"; }

}  // namespace quill

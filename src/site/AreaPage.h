#pragma once
// One area's page: the list as a caller's ANSI terminal draws it (the
// canvas of `quill view --html`, cell for cell), titled with the board's
// and the area's titles, with an anchor on each entry head's row; and what
// the site's search knows of each entry.

#include <string>
#include <string_view>
#include <vector>

#include "site/ListLayout.h"

namespace quill {

struct PageEntry {
  std::string Anchor;  // the id on the page, percent-encoded
  std::string Name;    // UTF-8, as shown
  std::string Text;    // UTF-8: the rest of the head row and the rows of its description, blanks squeezed
};

struct AreaPageText {
  std::string Html;
  std::vector<PageEntry> Entries;
};

// The longest description text the search keeps of one entry, in glyphs.
inline constexpr std::size_t SearchTextLimit = 300;

// Titles are UTF-8. The page stands in a folder below the index and the
// style sheet: its links go up one.
AreaPageText MakeAreaPage(const LaidOutList& list, std::string_view boardTitle, std::string_view areaTitle);

}  // namespace quill

#pragma once
// The site's front page, index.html: the board's title, a table of its
// areas (title, entries, the list's size and date), each linking to its
// page, and a search field over every entry of every area. The search runs
// offline, from disk (file://, where a browser fetches no local file) as
// from a web server: its index is a script file the page loads, and the
// page shows the field only once that script runs; the table needs none.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "site/AreaPage.h"

namespace quill {

struct IndexedArea {
  std::string Title;  // UTF-8
  std::string Page;   // from the top folder: "areas/games.html"
  std::size_t Entries = 0;
  std::uint64_t Bytes = 0;           // the list's size
  std::int64_t ModifiedSeconds = 0;  // the list's date, since 1970 (UTC)
};

inline constexpr std::string_view SearchIndexFile = "search-index.js";
inline constexpr std::string_view SearchScriptFile = "search.js";

std::string MakeIndexPage(std::string_view boardTitle, const std::vector<IndexedArea>& areas);

// One area's entries in the search index: each entry's anchor, name and text.
std::string SearchEntries(const std::vector<PageEntry>& entries);
// The whole index, from the areas and their SearchEntries in the same
// order, as pieces to write one after another: the entries are not copied
// (the pieces view them, and stay valid while they do).
struct SearchIndexText {
  std::vector<std::string> Frame;        // what stands around each area's entries
  std::vector<std::string_view> Pieces;  // into Frame and the entries
};
SearchIndexText MakeSearchIndex(const std::vector<IndexedArea>& areas, const std::vector<std::string>& entries);

// "2024-05-01"
std::string DateText(std::int64_t secondsSince1970);
// "812 bytes", "20 KB", "3.4 MB"
std::string SizeText(std::uint64_t bytes);

}  // namespace quill

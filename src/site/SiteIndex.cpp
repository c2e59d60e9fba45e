/*
 * Builds the front page and the script that holds the search data, as text in memory; writing it
 * is the caller's work. SearchEntries turns one area's entries into array rows, and
 * MakeSearchIndex later sets those rows between the brackets and titles of their areas without
 * copying them. MakeIndexPage makes the table and loads the two scripts by name. The areas and
 * their entry texts are matched by position, so both vectors need the same order.
 */
#include "site/SiteIndex.h"

#include <array>
#include <cstdio>

#include "site/JsonText.h"
#include "site/SitePageParts.h"
#include "toolkit/Thousands.h"
#include "view/HtmlPage.h"

namespace quill {

namespace {

// A JSON array of strings, "[a,b,c]".
std::string JsonArray(std::initializer_list<std::string_view> items) {
  std::string array(1, '[');
  for (const std::string_view item : items) {
    // Longer than the opening bracket means an item is already in, so the comma goes between items
    // and not before the first.
    if (array.size() > 1) array += ',';
    array += JsonString(item);
  }
  array += ']';
  return array;
}

std::string AreaRow(const IndexedArea& area) {
  return "<tr><td class=\"t\"><a href=\"" + HtmlText(area.Page) + "\">" + HtmlText(area.Title) +
         "</a></td><td class=\"n\" data-label=\"files\">" + Thousands(area.Entries) +
         "</td><td class=\"n\" data-label=\"size\">" + SizeText(area.Bytes) +
         "</td><td class=\"n\" data-label=\"date\">" + DateText(area.ModifiedSeconds) + "</td></tr>\n";
}

}  // namespace

// Division rounds toward zero, so a negative remainder takes off one more day: -1 second is day
// -1, 1969-12-31, and not day 0.
std::string DateText(std::int64_t secondsSince1970) {
  // Days to a civil date, in the proleptic Gregorian calendar.
  std::int64_t days = secondsSince1970 / 86'400 - (secondsSince1970 % 86'400 < 0 ? 1 : 0);
  // Counts from 0000-03-01 instead of 1970-01-01. With years starting in March the leap day falls
  // at the end, and the month lengths before it do not depend on the year. For 1714521600 seconds,
  // day 19844 becomes 739312.
  days += 719'468;
  // An era is 400 years, or 146097 days; the subtraction makes days before year 0 round down.
  // 739312 gives era 5 and day 8827 of it.
  const std::int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
  const std::int64_t dayOfEra = days - era * 146'097;
  // Takes out the leap days before dividing by 365: (8827 - 6 + 0 - 0) / 365 is year 24. The last
  // term keeps day 146096, the era's final one, in year 399.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Five months from March on have 153 days, and that pattern repeats. Day 61 of the year gives
  // month index 2, day 1.
  const std::int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  // Index 0 is March, so 10 and 11 are January and February, which belong to the next calendar
  // year. Index 2 is May, and the example ends as 2024-05-01.
  const std::int64_t month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  std::array<char, 64> text{};
  std::snprintf(text.data(), text.size(), "%04lld-%02lld-%02lld", static_cast<long long>(year),
                static_cast<long long>(month), static_cast<long long>(day));
  return text.data();
}

// KB are rounded to the nearest whole, halves up: 1536 bytes are 2 KB. MB is the largest unit, so
// 2 GB reads as 2048.0 MB.
std::string SizeText(std::uint64_t bytes) {
  constexpr std::uint64_t Kilo = 1024;
  if (bytes < Kilo) return Thousands(bytes) + (bytes == 1 ? " byte" : " bytes");
  if (bytes < Kilo * Kilo) return Thousands((bytes + Kilo / 2) / Kilo) + " KB";
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.1f MB", static_cast<double>(bytes) / static_cast<double>(Kilo * Kilo));
  return text.data();
}

std::string MakeIndexPage(std::string_view boardTitle, const std::vector<IndexedArea>& areas) {
  std::size_t entries = 0;
  for (const IndexedArea& area : areas) entries += area.Entries;
  // OwnFiles adds script-src 'self' to the page's policy; without it default-src 'none' would
  // block both scripts at the end of the page.
  std::string html = SitePageStart(boardTitle, "", PageScripts::OwnFiles);
  html += "<h1>" + HtmlText(boardTitle) + "</h1>\n";
  html +=
      "<form id=\"search\" role=\"search\" hidden>\n<label for=\"q\">Find a file by its name or words of its "
      "description:</label><br>\n<input id=\"q\" type=\"search\" autocomplete=\"off\" spellcheck=\"false\">\n"
      "</form>\n<p id=\"found\" hidden></p>\n<ol id=\"hits\" hidden></ol>\n";
  html += "<p>" + Thousands(areas.size()) + (areas.size() == 1 ? " area, " : " areas, ") + Thousands(entries) +
          (entries == 1 ? " file" : " files") + "</p>\n";
  html += "<table>\n<thead><tr><th>Area</th><th>Files</th><th>Size</th><th>Date</th></tr></thead>\n<tbody>\n";
  for (const IndexedArea& area : areas) html += AreaRow(area);
  html += "</tbody>\n</table>\n";
  // Plain script tags run in the order they stand, so window.QuillSearch is set before the search
  // script starts, and the form above is already in the document.
  html += "<script src=\"" + std::string(SearchIndexFile) + "\"></script>\n<script src=\"" +
          std::string(SearchScriptFile) + "\"></script>\n";
  html += SitePageEnd();
  return html;
}

std::string SearchEntries(const std::vector<PageEntry>& entries) {
  std::string text;
  for (const PageEntry& entry : entries) {
    text += JsonArray({entry.Anchor, entry.Name, entry.Text});
    text += ",\n";
  }
  return text;
}

// Each area with its entries: [title, page, [[anchor, name, text], ...]].
// A trailing comma is fine in a script's array literal, and not a hole.
SearchIndexText MakeSearchIndex(const std::vector<IndexedArea>& areas, const std::vector<std::string>& entries) {
  SearchIndexText index;
  // One string for the opening, one for each area and one for the end.
  index.Frame.reserve(areas.size() + 2);
  index.Frame.emplace_back("\"use strict\";\nwindow.QuillSearch = [\n");
  for (const IndexedArea& area : areas) {
    std::string start = JsonArray({area.Title, area.Page});
    // The closing bracket becomes a comma to leave the area's array open:
    // ["Games","areas/games.html"] turns into ["Games","areas/games.html",[ and the "]]," below
    // closes both arrays.
    start.back() = ',';
    start += "[\n";
    index.Frame.push_back(std::move(start));
  }
  index.Frame.emplace_back("];\n");
  // Views are taken only once Frame is complete, since a string moved by a growing vector can
  // leave a view of it dangling. For the same reason a copy of the result would still view the
  // first one's Frame.
  index.Pieces.push_back(index.Frame.front());
  for (std::size_t at = 0; at < areas.size(); ++at) {
    index.Pieces.push_back(index.Frame[at + 1]);
    // An area without a matching text gets an empty list of entries.
    if (at < entries.size()) index.Pieces.push_back(entries[at]);
    index.Pieces.push_back("]],\n");
  }
  index.Pieces.push_back(index.Frame.back());
  return index;
}

}  // namespace quill

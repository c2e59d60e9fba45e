/*
 * Checks the texts a site is built from, with no file touched: the index page, the search index
 * and the manifest of files a run has made. The same area records feed the index page and the
 * search index, and the latter also takes one prepared string of entries per area, in the same
 * order. The manifest is written and parsed back. Its parser is strict because the paths it
 * accepts decide what a rerun may remove.
 */
#include "site/SiteIndex.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "site/JsonText.h"
#include "site/SiteManifest.h"

namespace quill {
namespace {

TEST(SiteIndexTest, DatesAndSizesAsAReaderReadsThem) {
  // Dates are taken in UTC, whatever the local zone. 86'399 is the last second of the first day,
  // and -1 has to round down to the day before instead of towards zero.
  const std::pair<std::int64_t, const char*> dates[] = {
      {0, "1970-01-01"},
      {86'399, "1970-01-01"},
      {951'782'400, "2000-02-29"},
      {1'714'521'600, "2024-05-01"},
      {4'102'444'799, "2099-12-31"},
      {-1, "1969-12-31"},
  };
  for (const auto& [seconds, text] : dates) EXPECT_EQ(DateText(seconds), text) << seconds;
  // The unit is chosen before rounding: 1'048'575 is one byte short of a megabyte, so it stays in
  // KB and rounds up to 1,024. 3'565'158 / 1'048'576 is just under 3.4.
  const std::pair<std::uint64_t, const char*> sizes[] = {
      {0, "0 bytes"},    {1, "1 byte"},           {1023, "1,023 bytes"}, {1024, "1 KB"},
      {20'480, "20 KB"}, {1'048'575, "1,024 KB"}, {3'565'158, "3.4 MB"},
  };
  for (const auto& [bytes, text] : sizes) EXPECT_EQ(SizeText(bytes), text) << bytes;
}

TEST(SiteIndexTest, TheTableLinksEachAreaInTheOrderNamed) {
  const std::vector<IndexedArea> areas = {{"Games & <Demos>", "areas/games.html", 1'247, 20'480, 1'714'521'600},
                                          {"Utilities", "areas/utils.html", 1, 100, 0}};
  const std::string page = MakeIndexPage("The <Night> Owl", areas);
  EXPECT_NE(page.find("<title>The &lt;Night&gt; Owl</title>"), std::string::npos);
  EXPECT_NE(page.find("<h1>The &lt;Night&gt; Owl</h1>"), std::string::npos);
  // The pattern spells out the whole row, so a changed class or label makes the row vanish from
  // the result. The matches come in page order, which is how the order of areas is checked.
  const std::regex row(
      "<tr><td class=\"t\"><a href=\"([^\"]*)\">([^<]*)</a></td>"
      "<td class=\"n\" data-label=\"files\">([^<]*)</td>"
      "<td class=\"n\" data-label=\"size\">([^<]*)</td>"
      "<td class=\"n\" data-label=\"date\">([^<]*)</td></tr>");
  std::vector<std::string> rows;
  for (auto found = std::sregex_iterator(page.begin(), page.end(), row); found != std::sregex_iterator(); ++found) {
    rows.push_back((*found)[1].str() + "|" + (*found)[2].str() + "|" + (*found)[3].str() + "|" + (*found)[4].str() +
                   "|" + (*found)[5].str());
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"areas/games.html|Games &amp; &lt;Demos&gt;|1,247|20 KB|2024-05-01",
                                            "areas/utils.html|Utilities|1|100 bytes|1970-01-01"}));
  // The total adds up the files of all areas, 1,247 + 1, and not the areas' sizes.
  EXPECT_NE(page.find("<p>2 areas, 1,248 files</p>"), std::string::npos);
  // The search is offered only by its script, which loads its index first.
  EXPECT_NE(page.find("<form id=\"search\" role=\"search\" hidden>"), std::string::npos);
  EXPECT_LT(page.find("<script src=\"search-index.js\"></script>"), page.find("<script src=\"search.js\"></script>"));
  // The index page may run scripts from its own site, unlike the area pages, which allow none.
  EXPECT_NE(page.find("script-src 'self'"), std::string::npos);
}

TEST(SiteIndexTest, JsonStringsArePlainAsciiThatEndNothing) {
  // Escaping the angle brackets and & keeps a text from closing the script element, and U+2028
  // counted as a line end in older JavaScript strings. Characters above U+FFFF become a surrogate
  // pair: 1F600 less 10000 is F600, whose upper ten bits give D83D and lower ten DE00.
  const std::pair<std::string, const char*> cases[] = {
      {"plain text", "\"plain text\""},
      {"\"quoted\" \\", "\"\\\"quoted\\\" \\\\\""},
      {"</script><!--&", "\"\\u003C/script\\u003E\\u003C!--\\u0026\""},
      {"line\nend\x1b", "\"line\\u000Aend\\u001B\""},
      {"\xE2\x96\x91 \xC3\xA9", "\"\\u2591 \\u00E9\""},
      {"\xE2\x80\xA8", "\"\\u2028\""},
      {"\xF0\x9F\x98\x80", "\"\\uD83D\\uDE00\""},
      {"bad \xC3 byte", "\"bad \\uFFFD byte\""},
  };
  for (const auto& [text, json] : cases) EXPECT_EQ(JsonString(text), json) << text;
}

TEST(SiteIndexTest, TheSearchIndexHoldsEachAreaWithItsEntries) {
  const std::vector<IndexedArea> areas = {{"Games", "areas/games.html", 2, 0, 0},
                                          {"Empty", "areas/empty.html", 0, 0, 0}};
  const std::vector<PageEntry> entries = {{"DOOM.ZIP", "DOOM.ZIP", "Doom \"shareware\""},
                                          {"A%20B", "A B", "</script>"}};
  // One string per area, at the same index as in areas. An area without entries still needs its
  // own empty one.
  const std::vector<std::string> areaEntries = {SearchEntries(entries), SearchEntries({})};
  const SearchIndexText pieces = MakeSearchIndex(areas, areaEntries);
  std::string index;
  for (const std::string_view piece : pieces.Pieces) index += piece;
  // The commas after the last elements are valid in a JavaScript array and add no element, though
  // JSON would refuse them.
  EXPECT_EQ(index,
            "\"use strict\";\nwindow.QuillSearch = [\n"
            "[\"Games\",\"areas/games.html\",[\n"
            "[\"DOOM.ZIP\",\"DOOM.ZIP\",\"Doom \\\"shareware\\\"\"],\n"
            "[\"A%20B\",\"A B\",\"\\u003C/script\\u003E\"],\n"
            "]],\n"
            "[\"Empty\",\"areas/empty.html\",[\n"
            "]],\n"
            "];\n");
}

TEST(SiteManifestTest, ReadBackAsWritten) {
  // The records cover a hash that starts with a zero digit, a hash of 1 and a record that is zero
  // throughout, so lost or added padding would show.
  const std::vector<ManifestRecord> records = {{"areas/games.html", 0x0123456789ABCDEFull, 20'480},
                                               {"fonts/Px_IBM_VGA8.ttf", 1, 70'476},
                                               {"index.html", 0, 0}};
  const std::optional<std::vector<ManifestRecord>> read = ParseManifest(ManifestText(records));
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, records);
  // A manifest with no records is valid and reads back as an empty vector, unlike the empty text
  // below, which has no header line.
  EXPECT_EQ(ParseManifest(ManifestText({})), std::vector<ManifestRecord>{});
  EXPECT_NE(ContentHash("a"), ContentHash("b"));
}

// A list someone changed must not make a rerun remove anything outside the site.
TEST(SiteManifestTest, OnlyNamesASiteHasAreTaken) {
  // A name may lie at most one folder deep, and no part may be empty or start with a dot. A space
  // would upset the fields of a manifest line, and a backslash or drive letter would lead
  // elsewhere on Windows.
  for (const char* path : {"../victim", "/etc/passwd", ".quill-site", "areas/../x", "a/b/c", "areas/.hidden", "areas/",
                           "", "a b", "areas\\x", "C:x"}) {
    EXPECT_FALSE(IsSitePath(path)) << path;
    // One bad name makes the whole manifest invalid; the line is not just skipped.
    EXPECT_FALSE(ParseManifest("quill site 1\n0 0 " + std::string(path) + "\n")) << path;
  }
  for (const char* path : {"index.html", "areas/games-2.html", "fonts/Px_IBM_VGA8.ttf"}) EXPECT_TRUE(IsSitePath(path));
  EXPECT_FALSE(ParseManifest(""));
  EXPECT_FALSE(ParseManifest("quill site 2\n"));
  EXPECT_FALSE(ParseManifest("quill site 1\n0 0 index.html"));     // cut short
  EXPECT_FALSE(ParseManifest("quill site 1\nzz 0 index.html\n"));  // no hash
}

}  // namespace
}  // namespace quill

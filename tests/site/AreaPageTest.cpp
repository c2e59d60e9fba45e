/*
 * Turns small file lists into area pages and checks both results: the HTML text and the list of
 * entries that goes with it. Bytes pass through a block source into LayOutList, and its result
 * into MakeAreaPage. The two results must agree, since an entry's anchor is also the id on its row
 * in the page. Anchor making is tested alone as well, because its numbering depends on the names
 * asked for before.
 */
#include "site/AreaPage.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "site/EntryAnchors.h"
#include "view/HtmlPage.h"

namespace quill {
namespace {

AreaPageText Page(std::string_view list, EntryLayout entries = EntryLayout::Name, std::string_view board = "Board",
                  std::string_view area = "Area") {
  MemoryBlocks blocks(list);
  // The false leaves PCBoard codes off, so @X in a list stays plain text.
  const Result<LaidOutList> laidOut = LayOutList(blocks, {false, entries});
  EXPECT_TRUE(laidOut.Ok());
  return MakeAreaPage(laidOut.Value(), board, area);
}

std::vector<std::string> Anchors(const AreaPageText& page) {
  std::vector<std::string> anchors;
  for (const PageEntry& entry : page.Entries) anchors.push_back(entry.Anchor);
  return anchors;
}

TEST(EntryAnchorsTest, BytesNotSafeInALinkArePercentEncoded) {
  struct Case {
    std::string Name;
    const char* Anchor;
  };
  // Letters, digits and . - _ ~ pass as they are. Any other byte here becomes % and two upper-case
  // hex digits, byte by byte: a space (0x20) gives %20.
  const Case cases[] = {
      {"DOOM.ZIP", "DOOM.ZIP"},
      {"a-b_c~d.lha", "a-b_c~d.lha"},
      {"a b", "a%20b"},
      {"<x>\"&'#%", "%3Cx%3E%22%26%27%23%25"},
      {"\x80\xFF/?", "%80%FF%2F%3F"},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentEncoded(c.Name), c.Anchor) << c.Name;
}

TEST(EntryAnchorsTest, ANameSeenAgainGetsTheNextNumberNoneTakenYet) {
  EntryAnchors anchors;
  // The order of calls is the test. A.ZIP-2 is taken by a real name before A.ZIP comes a second
  // time, so the repeat skips 2 and gets 3. An empty name still needs an id that is not empty, so
  // it falls back to a fixed word and is numbered the same way.
  EXPECT_EQ(anchors.Next("A.ZIP"), "A.ZIP");
  EXPECT_EQ(anchors.Next("A.ZIP-2"), "A.ZIP-2");
  EXPECT_EQ(anchors.Next("A.ZIP"), "A.ZIP-3");
  EXPECT_EQ(anchors.Next("A.ZIP"), "A.ZIP-4");
  EXPECT_EQ(anchors.Next(""), "entry");
  EXPECT_EQ(anchors.Next(""), "entry-2");
}

TEST(AreaPageTest, EachEntryHeadsRowCarriesItsAnchor) {
  const AreaPageText page = Page("Heading\na.zip one\n  more words\nb.zip two\na.zip again\n");
  // The indented line joins the first a.zip, and its text is added after a single space. Heading
  // is followed by no such line and makes no entry.
  EXPECT_EQ(Anchors(page), (std::vector<std::string>{"a.zip", "b.zip", "a.zip-2"}));
  EXPECT_EQ(page.Entries[0].Name, "a.zip");
  EXPECT_EQ(page.Entries[0].Text, "one more words");
  EXPECT_EQ(page.Entries[2].Text, "again");
  // The anchor holds the head's row and nothing else; the heading has none.
  const std::regex row("<span class=\"e\" id=\"([^\"]+)\">(.*)</span>\n");
  // The dot does not match a line end, so each match stays within one row, and the greedy group
  // runs past the inner closing span to the last one on that row.
  std::vector<std::string> rows;
  for (auto found = std::sregex_iterator(page.Html.begin(), page.Html.end(), row); found != std::sregex_iterator();
       ++found) {
    rows.push_back((*found)[1].str() + "=" + (*found)[2].str());
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"a.zip=<span class=\"f7 b0\">a.zip one</span>",
                                            "b.zip=<span class=\"f7 b0\">b.zip two</span>",
                                            "a.zip-2=<span class=\"f7 b0\">a.zip again</span>"}));
  EXPECT_NE(page.Html.find("<pre>\n<span class=\"f7 b0\">Heading</span>\n<span class=\"e\""), std::string::npos)
      << page.Html;
}

// The rows are the viewer's rows of the same canvas.
TEST(AreaPageTest, TheDrawingIsTheViewersPageRowForRow) {
  const std::string list = "\x1b[1;33;44mYellow on blue\x1b[0m\r\nb.zip \xDB\xDB\xB0 box\r\n";
  MemoryBlocks blocks(list);
  // An entry would put an anchor span around its row, which HtmlRowText cannot know from the
  // drawing alone. The comparison holds because the default options find no entry in this list.
  const Result<LaidOutList> laidOut = LayOutList(blocks, {});
  ASSERT_TRUE(laidOut.Ok());
  const AreaPageText page = MakeAreaPage(laidOut.Value(), "B", "A");
  std::string rows;
  for (int row = 1; row <= laidOut.Value().Drawing.Rows(); ++row) rows += HtmlRowText(laidOut.Value().Drawing, row);
  EXPECT_NE(page.Html.find("<pre>\n" + rows + "</pre>\n"), std::string::npos) << page.Html;
}

TEST(AreaPageTest, NothingInTheListOrTheTitlesBecomesMarkup) {
  // Counter heads, whose names may hold anything.
  const AreaPageText page =
      Page("x\"><img      [00] </pre><b>bold</b> &amp;\n<script>.zip [01] <!--\n", EntryLayout::Counter,
           "Board <script>alert(1)</script>", "Area \"<i>\" & '\x1b[2J'\xC3");
  // These are the tag names the page itself may use. The b, i, img and script from the list and
  // titles are not among them, so any that got through unescaped would fail below.
  const std::set<std::string> allowed = {"!DOCTYPE", "html", "/html", "head",  "/head", "meta", "title",
                                         "/title",   "link", "body",  "/body", "nav",   "/nav", "a",
                                         "/a",       "h1",   "/h1",   "pre",   "/pre",  "span", "/span"};
  const std::regex tag("<(/?[!A-Za-z0-9]+)[^>]*>");
  for (auto found = std::sregex_iterator(page.Html.begin(), page.Html.end(), tag); found != std::sregex_iterator();
       ++found) {
    EXPECT_TRUE(allowed.contains((*found)[1].str())) << (*found)[0].str();
  }
  EXPECT_EQ(page.Html.find("<script"), std::string::npos);
  EXPECT_EQ(page.Html.find("<!--"), std::string::npos);
  EXPECT_EQ(page.Html.find('\x1b'), std::string::npos);
  // The escape byte is dropped and its [2J stays as text, while the lone C3 byte, which is not
  // valid UTF-8, becomes U+FFFD (EF BF BD).
  EXPECT_NE(page.Html.find("<title>Area &quot;&lt;i&gt;&quot; &amp; '[2J'\xEF\xBF\xBD - Board &lt;script&gt;"),
            std::string::npos)
      << page.Html;
  // An anchor is made of safe bytes only, so it ends no attribute.
  ASSERT_EQ(page.Entries.size(), 2u);
  EXPECT_EQ(page.Entries[0].Anchor, "x%22%3E%3Cimg");
  EXPECT_NE(page.Html.find("id=\"x%22%3E%3Cimg\""), std::string::npos);
  EXPECT_EQ(page.Entries[1].Anchor, "%3Cscript%3E.zip");
  // Name keeps the raw bytes and only Anchor is encoded, so whoever writes Name into a page has to
  // escape it.
  EXPECT_EQ(page.Entries[1].Name, "<script>.zip");
}

TEST(AreaPageTest, PagesLoadNothingFromElsewhereAndRunNoScript) {
  const AreaPageText page = Page("a.zip one\n");
  const std::regex policy("<meta http-equiv=\"Content-Security-Policy\" content=\"([^\"]*)\">");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(page.Html, found, policy)) << page.Html;
  const std::string rules = found[1].str();
  EXPECT_NE(rules.find("default-src 'none'"), std::string::npos);
  // Without a script-src rule a browser falls back to default-src, which is 'none', so leaving it
  // out is what blocks scripts.
  EXPECT_EQ(rules.find("script-src"), std::string::npos);
  EXPECT_EQ(rules.find("http"), std::string::npos);
  EXPECT_EQ(page.Html.find("<script"), std::string::npos);
  // Area pages lie one folder below the index, hence the leading ../ in both links.
  EXPECT_NE(page.Html.find("<link rel=\"stylesheet\" href=\"../site.css\">"), std::string::npos);
  EXPECT_NE(page.Html.find("<a href=\"../index.html\">"), std::string::npos);
}

}  // namespace
}  // namespace quill

/*
 * Checks the HTML page made from a canvas, first by calling the writer directly and then through a
 * whole view run. Text from the list and from its name must come out escaped and as valid UTF-8,
 * and the markup around it must stay the writer's own. Other tests pin down how cells become
 * spans, glyphs and colour classes. The run tests go through a fixture that holds the
 * configuration, a scratch directory, the page written and the messages said.
 */
#include "view/HtmlPage.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "convert/ConversionTestSupport.h"
#include "support/HeadlessFrontend.h"
#include "support/MemoryOutput.h"
#include "text/Utf8.h"
#include "view/CanvasLayout.h"
#include "view/PictureTestSupport.h"
#include "view/ViewRun.h"
#include "view/ViewRunFixture.h"

namespace quill {
namespace {

// Also checks for each page that all of its bytes were flushed, not merely written.
std::string Page(const Canvas& canvas, std::string_view title = "FILES.BBS") {
  test_support::MemoryOutput out;
  EXPECT_TRUE(WriteHtmlPage(canvas, title, out).Ok());
  EXPECT_EQ(out.Flushed(), out.Text().size());
  return out.Text();
}

// The search goes on one byte after each find, so overlapping finds count too.
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Every tag of the page, by name.
std::multiset<std::string> TagNames(const std::string& page) {
  std::multiset<std::string> names;
  // The name may hold "!", so a doctype is listed as "!DOCTYPE" and a comment, if one got through,
  // as a bare "!", which is not among the allowed names.
  const std::regex tag("<(/?[!A-Za-z]+)[^>]*>");
  for (auto found = std::sregex_iterator(page.begin(), page.end(), tag); found != std::sregex_iterator(); ++found) {
    names.insert((*found)[1].str());
  }
  return names;
}

TEST(HtmlPageTest, NothingInTheFileOrItsNameBecomesMarkup) {
  const std::string list = "<script>alert(\"x&y\")</script> 'q' </pre><b>bold</b> &amp; <!-- -->\r\n";
  const std::string page = Page(LayOutCanvas(list), "a<b>\"&'\x1b.bbs");

  // A list of what may appear catches any tag that leaks from the text, not just those this test
  // thought to put in.
  const std::set<std::string> allowed = {"!DOCTYPE", "html",   "/html", "head",  "/head", "meta", "title", "/title",
                                         "style",    "/style", "body",  "/body", "pre",   "/pre", "span",  "/span"};
  for (const std::string& name : TagNames(page)) EXPECT_TRUE(allowed.contains(name)) << name;
  EXPECT_EQ(Count(page, "<pre>"), 1u);
  EXPECT_EQ(Count(page, "</pre>"), 1u);
  EXPECT_EQ(Count(page, "<title>"), 1u);
  EXPECT_EQ(Count(page, "<!--"), 0u);
  // Text that is already an entity is escaped once more: &amp; in the list becomes &amp;amp; and
  // so shows as it was typed. The single quote stays as it is.
  EXPECT_NE(page.find(
                ">&lt;script&gt;alert(&quot;x&amp;y&quot;)&lt;/script&gt; 'q' &lt;/pre&gt;&lt;b&gt;bold&lt;/b&gt; "
                "&amp;amp; &lt;!-- --&gt;</span>\n"),
            std::string::npos)
      << page;
  // The name is the title, its escape byte shown as messages show it.
  EXPECT_NE(page.find("<title>a&lt;b&gt;&quot;&amp;'\\033.bbs</title>"), std::string::npos) << page;
}

// The page says it is UTF-8: a name in another set, or a name that is
// anyone's bytes, must not make it otherwise.
TEST(HtmlPageTest, TheTitleIsUtf8WhateverTheNameHolds) {
  const struct {
    std::string_view Name;
    std::string_view Title;
  } cases[] = {
      {"FILES\xFF\xFE.BBS", "FILES\\377\\376.BBS"},
      {"caf\xE9.bbs", "caf\\351.bbs"},                            // Latin-1
      {"caf\xC3\xA9.bbs", "caf\xC3\xA9.bbs"},                     // UTF-8 stays
      {"x\xC2\x9B\xE2\x80\xAEy", "x\\302\\233\\342\\200\\256y"},  // CSI, a right-to-left override
      {"\xE2\x82<", "\\342\\202&lt;"},                            // a cut sequence before markup
  };
  for (const auto& c : cases) {
    const std::string page = Page(Canvas{}, c.Name);
    EXPECT_NE(page.find("<title>" + std::string(c.Title) + "</title>"), std::string::npos) << page;
    // Walks the whole page a character at a time. The assertion ends the test at the first bad
    // byte, so the position moves on only by the length of a decoded character.
    for (std::size_t at = 0; at < page.size();) {
      const Utf8Step step = DecodeUtf8(std::string_view(page).substr(at));
      ASSERT_EQ(step.Kind, Utf8Step::Outcome::Character) << "at byte " << at << " of\n" << page;
      at += step.Length;
    }
  }
}

TEST(HtmlPageTest, EachRunOfOneAttributeIsOneSpan) {
  struct Case {
    std::vector<Cell> cells;
    std::string row;
  };
  // The attribute 9Ch splits into foreground Ch (fC), background 1 from the next three bits (b1)
  // and the top bit for blinking (k). Glyphs 00h and FFh count as blanks, and a blinking black
  // background is still black, so the cell FFh with 87h is dropped at the end of the row.
  const std::vector<Case> cases = {
      {{{'a', 0x07}, {'b', 0x07}, {'c', 0x1E}, {'d', 0x1E}, {'e', 0x9C}},
       "<span class=\"f7 b0\">ab</span><span class=\"fE b1\">cd</span><span class=\"fC b1 k\">e</span>\n"},
      // Blanks on black at the end are the page's own black; on blue they stay.
      {{{'a', 0x0F}, {' ', 0x0F}, {0x00, 0x02}, {0xFF, 0x87}}, "<span class=\"fF b0\">a</span>\n"},
      {{{'a', 0x07}, {' ', 0x10}}, "<span class=\"f7 b0\">a</span><span class=\"f0 b1\"> </span>\n"},
      {{{' ', 0x70}, {'x', 0x70}}, "<span class=\"f0 b7\"> x</span>\n"},
      {{}, "\n"},
  };
  for (const Case& test : cases) {
    Canvas canvas;
    // Sets a cell in the row below, so that row 1 lies within the canvas even in the case that
    // sets no cells.
    canvas.Set(Canvas::Columns, 2, Canvas::Blank);
    for (std::size_t at = 0; at < test.cells.size(); ++at) canvas.Set(static_cast<int>(at) + 1, 1, test.cells[at]);
    EXPECT_EQ(HtmlRowText(canvas, 1), test.row);
  }
}

TEST(HtmlPageTest, EveryGlyphIsItsUnicodeCharacter) {
  Canvas canvas;
  // The length is given because the first byte is 00h, which would otherwise end the string at
  // once.
  const std::string glyphs = std::string("\x00\x01\x0A\x1B\x7F\x9B\xB0\xC5\xDB\xE1\xFE\xFF", 12);
  for (std::size_t at = 0; at < glyphs.size(); ++at) {
    // The blue background keeps the last glyph: FFh is a blank and would be cut from the end of a
    // row on black.
    canvas.Set(static_cast<int>(at) + 1, 1, Cell{static_cast<std::uint8_t>(glyphs[at]), 0x17});
  }
  EXPECT_EQ(HtmlRowText(canvas, 1), "<span class=\"f7 b1\"> ☺◙←⌂¢░┼█ß■\u00a0</span>\n");
}

TEST(HtmlPageTest, TheSixteenColoursAreTheVgaColoursAndBlinkingIsAnAnimation) {
  const std::string page = Page(Canvas{});
  for (int colour = 0; colour < 16; ++colour) {
    char rule[64];
    std::snprintf(rule, sizeof rule, ".f%X { color: #%06x; }", colour, test::VgaColours[colour]);
    EXPECT_NE(page.find(rule), std::string::npos) << rule;
    // Only eight backgrounds exist, as the top bit of the attribute means blinking. So F0h gives
    // b7 and k, not a background of Fh.
    if (colour >= 8) continue;
    std::snprintf(rule, sizeof rule, ".b%X { background: #%06x; }", colour, test::VgaColours[colour]);
    EXPECT_NE(page.find(rule), std::string::npos) << rule;
  }
  EXPECT_NE(page.find(".k { animation: blink "), std::string::npos);
  EXPECT_NE(page.find("@keyframes blink { 50% { color: transparent; } }"), std::string::npos);
  EXPECT_EQ(HtmlClassesOf(0x8E), "fE b0 k");
  EXPECT_EQ(HtmlClassesOf(0xF0), "f0 b7 k");
  // A face with the PC's glyphs first, and any monospace face last.
  EXPECT_TRUE(std::regex_search(page, std::regex("font-family: \"Px437 IBM VGA 8x16\", [^;]*, monospace;")));
}

// An HTML parser drops a line break that directly follows <pre>. The page therefore puts one there
// of its own, and a blank first row adds a second, which survives. Without the first, the picture
// would move up by a row.
TEST(HtmlPageTest, AFirstBlankRowSurvivesTheParser) {
  Canvas canvas;
  canvas.Set(1, 2, Cell{'x', 0x07});
  const std::string page = Page(canvas);
  EXPECT_NE(page.find("<pre>\n\n<span class=\"f7 b0\">x</span>\n</pre>\n</body>\n</html>\n"), std::string::npos)
      << page;
  EXPECT_NE(Page(Canvas{}).find("<pre>\n</pre>"), std::string::npos);
}

// The error code of the output has to reach the caller unchanged, so that a closed pipe can be
// told from other failures.
TEST(HtmlPageTest, AnOutputThatFailsIsReported) {
  test_support::MemoryOutput out;
  out.FailWith(std::make_error_code(std::errc::broken_pipe));
  const Status written = WriteHtmlPage(LayOutCanvas("text"), "FILES.BBS", out);
  ASSERT_FALSE(written.Ok());
  EXPECT_EQ(written.Failure().Code, std::errc::broken_pipe);
}

// `quill view --html`: the page goes to the output whether or not there is
// a keyboard, and a preview shows what the next run will write.
class HtmlViewRunTest : public test_support::ViewRunFixture {
 protected:
  // Hides the fixture's View and sets Html before passing the request on, so each test here asks
  // for a page.
  int View(ViewRequest request) {
    request.Html = true;
    return ViewRunFixture::View(request);
  }
};

TEST_F(HtmlViewRunTest, APreviewPutsTheNextConversionOnThePage) {
  config.SetSeparatorCode("32");
  config.SetSeparatorText("<hr>");
  const std::string list = "AB.ZIP       [00] @X0Ctext\r\n";
  test::WriteFile(scratch / "FILES.BBS", list);
  EXPECT_EQ(View({true, true, {}, {}}), 0);
  // The name as the viewer's status row has it.
  const std::string title = "<title>" + (scratch / "FILES.BBS").string() + " (preview of a pcb run)</title>";
  EXPECT_NE(out.Text().find(title), std::string::npos) << out.Text();
  // The separator text "<hr>" comes from the configuration and is escaped like text of the list.
  // @X0C is taken as a colour: it leaves no characters in the row, but starts a new span with fC.
  EXPECT_NE(out.Text().find("<pre>\n<span class=\"fA b0\">&lt;hr&gt;</span>\n<span class=\"fA b0\">AB.ZIP       [00] "
                            "</span><span class=\"fC b0\">text</span>\n</pre>"),
            std::string::npos)
      << out.Text();
  // The preview converts only for the page; the list on disk must keep its bytes.
  EXPECT_EQ(test::ReadFile(scratch / "FILES.BBS"), list);
  EXPECT_EQ(said, "");
}

TEST_F(HtmlViewRunTest, WithAKeyboardThePageIsWrittenAllTheSame) {
  test::WriteFile(scratch / "FILES.BBS", "first\r\n");
  EXPECT_EQ(View({}), 0);
  EXPECT_NE(out.Text().find("<span class=\"f7 b0\">first</span>"), std::string::npos) << out.Text();
}

TEST_F(HtmlViewRunTest, NoListIsAFailureNotAPageOfTheNotFoundScreen) {
  // The run returns 1 and writes nothing to the output; the reason is found only in what was said.
  EXPECT_EQ(View({}), 1);
  EXPECT_EQ(out.Text(), "");
  EXPECT_NE(said.find("no FILES.BBS in "), std::string::npos) << said;
}

}  // namespace
}  // namespace quill

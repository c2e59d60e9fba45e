// The HTML page in a real browser: headless Chromium draws the page that
// `quill view --html` writes, and every cell of the screenshot must show
// the colours of the canvas cell there. The cell geometry is measured in
// the same browser (a copy of the page with a measuring script; the page
// itself has none), and the blinking is stopped for the shot by a style
// added to another copy. Skipped in a clone without Chromium or libpng, a
// failure in CI.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "config/ConfigFile.h"
#include "convert/ConversionTestSupport.h"
#include "convert/engine/InMemoryConversion.h"
#include "screen/AnsiColourOrder.h"
#include "support/ScratchDirectory.h"
#include "view/CanvasLayout.h"
#include "view/PictureTestSupport.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::Colour;
using test::Picture;

constexpr std::string_view Measuring = R"(<script>
const pre = document.querySelector("pre");
const box = pre.getBoundingClientRect();
let right = box.left;
for (const span of pre.querySelectorAll("span")) right = Math.max(right, span.getBoundingClientRect().right);
const probe = document.createElement("pre");
probe.textContent = "\u2588".repeat(80);
document.body.appendChild(probe);
const row = probe.getBoundingClientRect();
const out = document.createElement("div");
out.id = "geometry";
out.textContent = [box.left, box.top, box.width, box.height, row.width, row.height, right,
                   document.documentElement.scrollWidth].join(" ");
document.body.appendChild(out);
</script>
)";

constexpr std::string_view StillStyle = "<style>* { animation: none !important; }</style>\n";

struct Geometry {
  double Left = 0;
  double Top = 0;
  double Width = 0;
  double Height = 0;
  double ProbeWidth = 0;  // 80 full blocks in the page's face
  double RowHeight = 0;
  double RightmostText = 0;
  double PageWidth = 0;
  double CellWidth() const { return ProbeWidth / 80; }
};

std::string Inserted(std::string page, std::string_view before, std::string_view text) {
  const std::size_t at = page.find(before);
  EXPECT_NE(at, std::string::npos) << before;
  if (at != std::string::npos) page.insert(at, text);
  return page;
}

class Chromium {
 public:
  explicit Chromium(const fs::path& scratch) : profile_(scratch / "profile") { fs::create_directory(profile_); }

  std::string Run(const std::string& what, const fs::path& page) const {
    // As root Chromium runs only without its sandbox.
    const std::string command =
        "timeout 120 chromium $([ \"$(id -u)\" = 0 ] && echo --no-sandbox) --headless --disable-gpu "
        "--force-color-profile=srgb --no-first-run --disable-background-networking "
        "--disable-component-update --disable-sync --hide-scrollbars "
        "--force-device-scale-factor=1 --user-data-dir='" +
        profile_.string() + "' " + what + " 'file://" + page.string() + "' 2>/dev/null";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
      char buffer[4096];
      for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
      ::pclose(pipe);
    }
    return output;
  }

 private:
  fs::path profile_;
};

Geometry Measure(const Chromium& browser, const fs::path& measuringPage) {
  // A window narrower than the page, so that the page's width is its own,
  // not the window's (a page in the 8-pixel VGA face is narrower than the
  // default window).
  const std::string dom = browser.Run("--window-size=320,600 --dump-dom", measuringPage);
  std::smatch found;
  Geometry geometry;
  if (!std::regex_search(dom, found, std::regex("<div id=\"geometry\">([^<]*)</div>"))) {
    ADD_FAILURE() << "no geometry in the page Chromium read";
    return geometry;
  }
  std::istringstream(found[1].str()) >> geometry.Left >> geometry.Top >> geometry.Width >> geometry.Height >>
      geometry.ProbeWidth >> geometry.RowHeight >> geometry.RightmostText >> geometry.PageWidth;
  return geometry;
}

// The colour most of the pixels of a box have.
Colour Dominant(const Picture& shot, double left, double top, double right, double bottom) {
  std::map<Colour, int> counts;
  const auto first = [](double at) { return static_cast<unsigned>(std::max(0.0, std::ceil(at))); };
  for (unsigned y = first(top); y < std::min<double>(bottom, shot.Height); ++y) {
    for (unsigned x = first(left); x < std::min<double>(right, shot.Width); ++x) ++counts[shot.At(x, y)];
  }
  Colour best = 0;
  int most = -1;
  for (const auto& [colour, count] : counts) {
    if (count > most) std::tie(best, most) = std::tie(colour, count);
  }
  return best;
}

// A cell's look, told by the dominant colour of its area: the background,
// or the foreground for the full block and the dark shade; a half block
// shows both colours, each in its half; the medium shade is half and half.
bool CellLooksRight(const Picture& shot, const Geometry& at, int column, int row, Cell cell) {
  const Colour foreground = test::VgaColours[cell.Attr & 15];
  const Colour background = test::VgaColours[(cell.Attr >> 4) & 7];
  // Inside the cell, clear of the edges a neighbour's anti-aliasing or
  // overhang can reach.
  const double left = at.Left + (column - 1) * at.CellWidth() + 1.5;
  const double right = at.Left + column * at.CellWidth() - 1.5;
  const double top = at.Top + (row - 1) * at.RowHeight + 2;
  const double bottom = at.Top + row * at.RowHeight - 2;
  const double middleX = (left + right) / 2;
  const double middleY = (top + bottom) / 2;
  const auto split = [&](bool acrossRows, Colour first, Colour second) {
    return acrossRows ? Dominant(shot, left, top, right, middleY - 1) == first &&
                            Dominant(shot, left, middleY + 1, right, bottom) == second
                      : Dominant(shot, left, top, middleX - 0.5, bottom) == first &&
                            Dominant(shot, middleX + 0.5, top, right, bottom) == second;
  };
  switch (cell.Glyph) {
    case 0xDB:  // █
    case 0xB2:  // ▓
      return Dominant(shot, left, top, right, bottom) == foreground;
    case 0xDF:  // ▀
      return split(true, foreground, background);
    case 0xDC:  // ▄
      return split(true, background, foreground);
    case 0xDD:  // ▌
      return split(false, foreground, background);
    case 0xDE:  // ▐
      return split(false, background, foreground);
    case 0xB1: {  // ▒
      const Colour seen = Dominant(shot, left, top, right, bottom);
      return seen == foreground || seen == background;
    }
    default:
      return Dominant(shot, left, top, right, bottom) == background;
  }
}

struct Agreement {
  int Cells = 0;
  int Agreeing = 0;
  std::vector<std::string> Disagreeing;  // the first few, "column,row"
  double Share() const { return Cells == 0 ? 0 : static_cast<double>(Agreeing) / Cells; }
};

class HtmlBrowserTest : public testing::Test {
 protected:
  void SetUp() override {
#ifdef QUILL_EMULATED_TESTS
    // The page is the same on every machine; the native build's tests look
    // at it in the browser (a browser started under the emulator can hang).
    GTEST_SKIP() << "an emulated build: the native build's tests check the page in the browser";
#endif
    QUILL_NEED(test::HavePngReader(), "built without libpng");
    QUILL_NEED(test::HaveProgram("chromium"), "chromium is not installed");
  }

  // `quill view ARGUMENTS --html` in the browser, against the canvas.
  Agreement CheckInBrowser(const std::string& name, const std::string& arguments, const Canvas& canvas) {
    const fs::path page = scratch / (name + ".html");
    const std::string run = "QUILL_ROOT='" + scratch.Path().string() + "' " + QUILL_BINARY + " view " + arguments +
                            " --html > '" + page.string() + "'";
    EXPECT_EQ(std::system(run.c_str()), 0) << run;
    const std::string html = test::ReadFile(page);
    test::WriteFile(scratch / (name + ".measure.html"), Inserted(html, "</body>", Measuring));
    test::WriteFile(scratch / (name + ".still.html"), Inserted(html, "</head>", StillStyle));

    const Chromium browser(scratch.Path());
    const Geometry at = Measure(browser, scratch / (name + ".measure.html"));
    // 80 columns: the <pre> is as wide as 80 cells of its face, no text
    // reaches past it, and no row wraps (the rows are as many as the canvas has).
    EXPECT_GT(at.CellWidth(), 4);
    EXPECT_NEAR(at.Width, at.ProbeWidth, 0.5);
    EXPECT_LE(at.RightmostText, at.Left + at.Width + 0.5);
    EXPECT_GT(at.RowHeight, 8);
    EXPECT_NEAR(at.Height, canvas.Rows() * at.RowHeight, 1.0);

    const int width = static_cast<int>(std::ceil(2 * at.Left + at.Width));
    const int height = static_cast<int>(std::ceil(2 * at.Top + at.Height));
    const fs::path shotFile = scratch / (name + ".png");
    browser.Run("--window-size=" + std::to_string(width) + "," + std::to_string(height) + " --screenshot='" +
                    shotFile.string() + "'",
                scratch / (name + ".still.html"));
    const Picture shot = test::ReadPng(shotFile);
    EXPECT_EQ(shot.Width, static_cast<unsigned>(width));
    EXPECT_EQ(shot.Height, static_cast<unsigned>(height));
    EXPECT_LE(at.PageWidth, width);

    Agreement agreement;
    if (shot.Width == 0) return agreement;
    for (int row = 1; row <= canvas.Rows(); ++row) {
      for (int column = 1; column <= Canvas::Columns; ++column) {
        ++agreement.Cells;
        if (CellLooksRight(shot, at, column, row, canvas.At(column, row))) {
          ++agreement.Agreeing;
        } else if (agreement.Disagreeing.size() < 20) {
          agreement.Disagreeing.push_back(std::to_string(column) + "," + std::to_string(row));
        }
      }
    }
    std::cout << name << ": " << agreement.Agreeing << " of " << agreement.Cells << " cells agree ("
              << 100 * agreement.Share() << "%); first differing: " << testing::PrintToString(agreement.Disagreeing)
              << '\n';
    return agreement;
  }

  void ExpectAgreement(const Agreement& agreement) {
    EXPECT_GT(agreement.Cells, 0);
    EXPECT_GE(agreement.Share(), 0.99) << agreement.Agreeing << " of " << agreement.Cells
                                       << ", first differing: " << testing::PrintToString(agreement.Disagreeing);
  }

  test_support::ScratchDirectory scratch;
};

// Every attribute, each with a blank, a letter, a full block and the two
// half blocks: all 16 colours in front, the 8 behind, blinking included.
TEST_F(HtmlBrowserTest, EveryAttributeShowsItsColours) {
  // 16 attributes of five cells fill a row: the cursor wraps to the next.
  std::string screen;
  const std::string glyphs = "\x20\x41\xDB\xDF\xDC";
  for (int attr = 0; attr < 256; ++attr) {
    const int background = (attr >> 4) & 7;
    screen += "\x1b[0;" + std::string((attr & 0x80) != 0 ? "5;" : "") + ((attr & 8) != 0 ? "1;" : "") +
              std::to_string(30 + AnsiColourOfVga(attr & 7)) + ";" + std::to_string(40 + AnsiColourOfVga(background)) +
              "m" + glyphs;
  }
  test::WriteFile(scratch / "attributes.ans", screen);
  const Canvas canvas = LayOutCanvas(screen);
  ASSERT_EQ(canvas.Rows(), 16);
  for (int attr = 0; attr < 256; ++attr) ASSERT_EQ(canvas.At(attr % 16 * 5 + 1, attr / 16 + 1).Attr, attr);
  ExpectAgreement(CheckInBrowser("attributes", "'" + (scratch / "attributes.ans").string() + "'", canvas));
}

TEST_F(HtmlBrowserTest, RealPcbScreensShowTheirCanvasCellForCell) {
  QUILL_NEED(fs::is_directory(test::PcbScreens()), "no PCBoard screens at " << test::PcbScreens());
  for (const std::string name : {"limited", "blade"}) {
    SCOPED_TRACE(name);
    const fs::path file = test::PcbScreens() / (name + ".pcb");
    const Canvas canvas = LayOutCanvas(test::ReadFile(file), LayoutOptions{true});
    ExpectAgreement(CheckInBrowser(name, "pcb '" + file.string() + "'", canvas));
  }
}

// The page of a real list as the next pcb run will make it, with the
// settings of the example.
TEST_F(HtmlBrowserTest, AConvertedRealListShowsItsCanvasCellForCell) {
  const fs::path list = fs::path(QUILL_SOURCE_DIR) / "tests/data/files_bbs/files_bbs-gus_archive-toastednet_org.bbs";
  fs::copy_file(fs::path(QUILL_SOURCE_DIR) / "examples/quill.cfg", scratch / "quill.cfg");
  const Result<ConfigRecord> config = LoadConfig(scratch / "quill.cfg");
  ASSERT_TRUE(config);
  const Canvas canvas = LayOutCanvas(ConvertListInMemory(test::ReadFile(list), config.Value(), test::MarkRules(true)),
                                     LayoutOptions{true});
  ASSERT_GT(canvas.Rows(), 100);
  ExpectAgreement(CheckInBrowser("gus", "pcb --preview '" + list.string() + "'", canvas));
}

}  // namespace
}  // namespace quill

// The layout of the real PCBoard screens against an independent renderer,
// ansilove, cell by cell. ansilove draws the screen from the file; our
// canvas goes to it as a raw copy of text memory (its "bin" format: glyph
// and attribute per cell, 80 to a row), which it paints cell for cell with
// no interpretation of its own. Equal pictures mean equal glyphs and
// colours in every cell, as far as its 8x16 font and 16-colour palette can
// tell them apart (blank glyphs 00h, 20h and FFh look alike, and so does
// the foreground of a blank). Skipped without PNG support, and in a clone
// without the screens or ansilove (in CI these must be there).

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "convert/ConversionTestSupport.h"
#include "support/ScratchDirectory.h"
#include "view/CanvasLayout.h"
#include "view/PictureTestSupport.h"
#include "view/PngPicture.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::HaveAnsilove;
using test::Picture;
using test::ReadPng;
using test::RunAnsilove;
using test::WithoutMacroSigns;

// The cells (column, row) whose 8x16 pixels differ.
std::set<std::string> DifferingCells(const Picture& ours, const Picture& theirs) {
  std::set<std::string> cells;
  for (unsigned y = 0; y < ours.Height; ++y) {
    for (unsigned x = 0; x < ours.Width; ++x) {
      const std::size_t at = (std::size_t{y} * ours.Width + x) * 3;
      if (std::equal(ours.Rgb.begin() + at, ours.Rgb.begin() + at + 3, theirs.Rgb.begin() + at)) continue;
      cells.insert(std::to_string(x / 8 + 1) + "," + std::to_string(y / 16 + 1));
      x = (x / 8 + 1) * 8 - 1;  // on to the next cell
    }
  }
  return cells;
}

TEST(AnsiloveComparisonTest, RealPcbScreensLayOutCellForCellAsAnsiloveDrawsThem) {
#ifndef QUILL_HAVE_PNG
  GTEST_SKIP() << "built without PNG support";
#else
  const fs::path screens = test::PcbScreens();
  QUILL_NEED(fs::is_directory(screens), "no PCBoard screens at " << screens);
  QUILL_NEED(HaveAnsilove(), "ansilove is not installed");
  const test_support::ScratchDirectory scratch;
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(screens)) {
    if (entry.path().extension() != ".pcb") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string name = entry.path().stem().string();
    const Canvas canvas = LayOutCanvas(WithoutMacroSigns(test::ReadFile(entry.path())), LayoutOptions{true});
    test::WriteFile(scratch / (name + ".bin"), TextModeCells(canvas));
    ASSERT_TRUE(RunAnsilove("pcb", entry.path(), scratch / (name + ".theirs.png")));
    ASSERT_TRUE(RunAnsilove("bin", scratch / (name + ".bin"), scratch / (name + ".ours.png")));
    const Picture theirs = ReadPng(scratch / (name + ".theirs.png"));
    const Picture ours = ReadPng(scratch / (name + ".ours.png"));
    ASSERT_GT(theirs.Width, 0u);
    EXPECT_EQ(ours.Width, theirs.Width);
    ASSERT_EQ(ours.Height, theirs.Height) << "rows: ours " << canvas.Rows() << ", theirs " << theirs.Height / 16;
    EXPECT_EQ(DifferingCells(ours, theirs), std::set<std::string>{});
    ++compared;
  }
  EXPECT_GT(compared, 0);
#endif
}

}  // namespace
}  // namespace quill

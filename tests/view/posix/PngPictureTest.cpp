/*
 * Checks the PNG drawn from a canvas, first directly through DrawPngPicture and then through a
 * view run with a PNG file named. Drawn pictures are written to a scratch directory and read back
 * as pixels, so the tests compare colours at known cells instead of file bytes. One test runs the
 * built program on a directory of PCBoard screens and compares the pixels with ansilove's. The
 * view run tests look at exit codes, messages and which files are left in the directory.
 */
#include "view/PngPicture.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "convert/ConversionTestSupport.h"
#include "support/HeadlessFrontend.h"
#include "view/CanvasLayout.h"
#include "view/PictureTestSupport.h"
#include "view/ViewRun.h"
#include "view/ViewRunFixture.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::Colour;
using test::Picture;

// The colours of one cell's 8x16 pixels.
std::set<Colour> CellColours(const Picture& picture, int column, int row) {
  std::set<Colour> colours;
  // Columns and rows count from 1, pixels from 0: column 40 covers x 312 to 319, row 2 covers y 16
  // to 31. The set tells which colours occur, not where.
  for (unsigned y = (row - 1) * 16u; y < row * 16u; ++y) {
    for (unsigned x = (column - 1) * 8u; x < column * 8u; ++x) colours.insert(picture.At(x, y));
  }
  return colours;
}

class PngPictureTest : public testing::Test {
 protected:
  // Drawing and reading back are separate needs: a build may lack either libansilove or libpng.
  void SetUp() override {
    if (!PngPicturesBuiltIn()) GTEST_SKIP() << "built without libansilove";
    QUILL_NEED(test::HavePngReader(), "built without libpng");
  }

  // A problem is reported without stopping here, so a failed drawing also shows up in the caller's
  // checks of width and height.
  Picture Drawn(const Canvas& canvas) {
    const PngPicture picture = DrawPngPicture(canvas);
    EXPECT_EQ(picture.Problem, "");
    test::WriteFile(scratch / "picture.png", picture.Bytes);
    return test::ReadPng(scratch / "picture.png");
  }

  test_support::ScratchDirectory scratch;
};

// The low four bits of an attribute are the foreground, the next three the background, and the top
// bit is blinking. 0x9E is thus 0x1E with blinking, and gives the same yellow block.
TEST_F(PngPictureTest, EachCellIsEightBySixteenPixelsInItsColours) {
  Canvas canvas;
  canvas.Set(1, 1, Cell{0xDB, 0x1E});   // █ yellow on blue
  canvas.Set(2, 1, Cell{'A', 0x4F});    // white on red
  canvas.Set(3, 1, Cell{0xDB, 0x9E});   // blinking: drawn as shown when on
  canvas.Set(4, 1, Cell{'A', 0x8F});    // blinking on black: black behind, not dark grey
  canvas.Set(80, 3, Cell{0xDF, 0x62});  // ▀ green on brown
  const Picture picture = Drawn(canvas);
  ASSERT_EQ(picture.Width, 640u);
  // The lowest cell set is in row 3, and 3 x 16 is 48; the cells never set come out black.
  ASSERT_EQ(picture.Height, 48u);
  EXPECT_EQ(CellColours(picture, 1, 1), std::set<Colour>{0xFFFF55});
  EXPECT_EQ(CellColours(picture, 2, 1), (std::set<Colour>{0xAA0000, 0xFFFFFF}));
  EXPECT_EQ(CellColours(picture, 3, 1), std::set<Colour>{0xFFFF55});
  EXPECT_EQ(CellColours(picture, 4, 1), (std::set<Colour>{0x000000, 0xFFFFFF}));
  EXPECT_EQ(CellColours(picture, 5, 1), std::set<Colour>{0x000000});
  EXPECT_EQ(CellColours(picture, 80, 2), std::set<Colour>{0x000000});
  EXPECT_EQ(picture.At(79 * 8, 32), 0x00AA00u);
  EXPECT_EQ(picture.At(79 * 8, 47), 0xAA5500u);
}

// Drawn in bands of rows: the rows on either side of a band's edge, and
// the last band's few, are each where they belong.
TEST_F(PngPictureTest, ATallCanvasIsOnePictureAcrossItsBands) {
  Canvas canvas;
  // A different colour for each mark, so that rows swapped between bands are noticed. Rows 1024
  // and 1025 are neighbours across an edge, and 2049 is one more than twice 1024.
  const struct {
    int Row;
    std::uint8_t Attr;
    Colour Shown;
  } marks[] = {{1, 0x0E, 0xFFFF55}, {1024, 0x0C, 0xFF5555}, {1025, 0x0A, 0x55FF55}, {2049, 0x09, 0x5555FF}};
  for (const auto& mark : marks) canvas.Set(40, mark.Row, Cell{0xDB, mark.Attr});
  const Picture picture = Drawn(canvas);
  ASSERT_EQ(picture.Width, 640u);
  ASSERT_EQ(picture.Height, 2049u * 16);
  for (const auto& mark : marks) {
    EXPECT_EQ(CellColours(picture, 40, mark.Row), std::set<Colour>{mark.Shown}) << mark.Row;
    // The cell to the right must be black, which catches a mark shifted sideways or smeared along
    // its row.
    EXPECT_EQ(CellColours(picture, 41, mark.Row), std::set<Colour>{0x000000}) << mark.Row;
  }
  // Row 1026 was never set; a row drawn twice after the edge would colour it.
  EXPECT_EQ(CellColours(picture, 40, 1026), std::set<Colour>{0x000000});
}

TEST_F(PngPictureTest, AnEmptyCanvasIsOneBlankRow) {
  const Picture picture = Drawn(Canvas{});
  ASSERT_EQ(picture.Width, 640u);
  ASSERT_EQ(picture.Height, 16u);
  EXPECT_EQ(CellColours(picture, 40, 1), std::set<Colour>{0x000000});
}

// One row past the limit gives a reason and no bytes. The message is spelled out with its numbers,
// so a change of PngPictureRowLimit has to be followed here and in the view run test below.
TEST_F(PngPictureTest, ACanvasTallerThanAPictureCanBeGivesNone) {
  Canvas canvas;
  canvas.Set(1, PngPictureRowLimit + 1, Cell{'x', 0x07});
  const PngPicture picture = DrawPngPicture(canvas);
  EXPECT_EQ(picture.Bytes, "");
  EXPECT_EQ(picture.Problem, "62501 rows, more than a picture can have (62500)");
}

// Every real PCBoard screen, through the whole program, against ansilove's
// own reading of the file.
TEST_F(PngPictureTest, RealPcbScreensMatchAnsilovesPicturesPixelForPixel) {
  QUILL_NEED(fs::is_directory(test::PcbScreens()), "no PCBoard screens at " << test::PcbScreens());
  QUILL_NEED(test::HaveAnsilove(), "ansilove is not installed");
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(test::PcbScreens())) {
    if (entry.path().extension() != ".pcb") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string name = entry.path().stem().string();
    const fs::path screen = scratch / (name + ".pcb");
    // The program gets a copy changed by WithoutMacroSigns, while ansilove reads the file as it
    // is.
    test::WriteFile(screen, test::WithoutMacroSigns(test::ReadFile(entry.path())));
    const std::string command = std::string(QUILL_BINARY) + " view pcb --png='" + (scratch / (name + ".png")).string() +
                                "' '" + screen.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_TRUE(test::RunAnsilove("pcb", entry.path(), scratch / (name + ".theirs.png")));
    const Picture ours = test::ReadPng(scratch / (name + ".png"));
    const Picture theirs = test::ReadPng(scratch / (name + ".theirs.png"));
    // Two pictures without pixels would be equal, so theirs must have some before the comparison
    // means anything.
    ASSERT_GT(theirs.Width, 0u);
    EXPECT_EQ(ours.Width, theirs.Width);
    EXPECT_EQ(ours.Height, theirs.Height);
    // Compared inside EXPECT_TRUE so that a mismatch does not print the whole pixel data.
    EXPECT_TRUE(ours.Rgb == theirs.Rgb);
    ++compared;
  }
  // A directory without a single .pcb file would otherwise pass with nothing compared.
  EXPECT_GT(compared, 0);
}

// `quill view --png=FILE`.
class PngViewRunTest : public test_support::ViewRunFixture {};

// Covers both builds: without libansilove the run ends with 2 and the old file keeps its content,
// with it the old content gives way to a PNG.
TEST_F(PngViewRunTest, ThePictureReplacesTheFileNamedAndNothingElseIsShown) {
  test::WriteFile(scratch / "FILES.BBS", "first\r\n");
  test::WriteFile(scratch / "old.png", "old");
  ViewRequest request;
  request.PngFile = scratch / "old.png";
  if (!PngPicturesBuiltIn()) {
    EXPECT_EQ(View(request), 2);
    EXPECT_EQ(said,
              "--png is not available: it needs libansilove (the libansilove1 package) and a quill built with it\n");
    EXPECT_EQ(test::ReadFile(scratch / "old.png"), "old");
    return;
  }
  EXPECT_EQ(View(request), 0);
  EXPECT_EQ(test::ReadFile(scratch / "old.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(out.Text(), "");
  EXPECT_EQ(said, "");
  // The listing also shows that no temporary file stays behind.
  EXPECT_EQ(test::Entries(scratch.Path()), (std::vector<std::string>{"FILES.BBS", "old.png"}));
}

TEST_F(PngViewRunTest, ATooTallCanvasOrAnUnwritableFileIsAFailureAndWritesNothing) {
  if (!PngPicturesBuiltIn()) GTEST_SKIP() << "built without libansilove";
  std::string tall;
  // Counting from 0 up to and including the limit makes 62501 lines, one too many.
  for (int row = 0; row <= PngPictureRowLimit; ++row) tall += "x\r\n";
  test::WriteFile(scratch / "FILES.BBS", tall);
  ViewRequest request;
  request.PngFile = scratch / "tall.png";
  EXPECT_EQ(View(request), 1);
  EXPECT_EQ(said,
            "no picture for " + request.PngFile->string() + ": 62501 rows, more than a picture can have (62500)\n");
  EXPECT_FALSE(fs::exists(*request.PngFile));

  // A list of one row can be drawn, so the failure that follows comes from the path: the directory
  // "missing" is never created.
  test::WriteFile(scratch / "FILES.BBS", "x");
  request.PngFile = scratch / "missing" / "x.png";
  // The message of the first run has to go, or the search below could look through both.
  said.clear();
  EXPECT_EQ(View(request), 1);
  EXPECT_NE(said.find((scratch / "missing").string()), std::string::npos) << said;
  EXPECT_EQ(test::Entries(scratch.Path()), std::vector<std::string>{"FILES.BBS"});
}

}  // namespace
}  // namespace quill

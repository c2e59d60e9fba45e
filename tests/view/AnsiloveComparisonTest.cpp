// The layout of the real PCBoard screens against an independent renderer,
// ansilove, cell by cell. ansilove draws the screen from the file; our
// canvas goes to it as a raw copy of text memory (its "bin" format: glyph
// and attribute per cell, 80 to a row), which it paints cell for cell with
// no interpretation of its own. Equal pictures mean equal glyphs and
// colours in every cell, as far as its 8x16 font and 16-colour palette can
// tell them apart (blank glyphs 00h, 20h and FFh look alike, and so does
// the foreground of a blank). Skipped without the screens, ansilove or PNG
// support.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "convert/ConversionTestSupport.h"
#include "support/ScratchDirectory.h"
#include "view/CanvasLayout.h"

#ifdef QUILL_HAVE_PNG
#include <png.h>
#endif

namespace quill {
namespace {

namespace fs = std::filesystem;

struct Picture {
  unsigned Width = 0;
  unsigned Height = 0;
  std::vector<unsigned char> Rgb;
};

#ifdef QUILL_HAVE_PNG
Picture ReadPng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  image.format = PNG_FORMAT_RGB;
  Picture picture{image.width, image.height, std::vector<unsigned char>(PNG_IMAGE_SIZE(image))};
  if (png_image_finish_read(&image, nullptr, picture.Rgb.data(), 0, nullptr) == 0) return {};
  return picture;
}
#endif

bool HaveAnsilove() { return std::system("command -v ansilove >/dev/null 2>&1") == 0; }

bool RunAnsilove(const std::string& type, const fs::path& input, const fs::path& output) {
  const std::string columns = type == "bin" ? " -c 80" : "";
  const std::string command =
      "ansilove -q -t " + type + columns + " -o '" + output.string() + "' '" + input.string() + "'";
  return std::system(command.c_str()) == 0;
}

// Text memory as the bin format holds it.
std::string TextMemory(const Canvas& canvas) {
  std::string bytes;
  for (int row = 1; row <= canvas.Rows(); ++row) {
    for (const Cell cell : canvas.Row(row)) {
      bytes += static_cast<char>(cell.Glyph);
      bytes += static_cast<char>(cell.Attr);
    }
  }
  return bytes;
}

// ansilove leaves out the "@" of every PCBoard macro (@USER@ shows as
// USER); a board puts the macro's value there, and we show the macro as
// written. That one known difference is taken out of the file before our
// layout, so the rest of those rows is still compared.
std::string WithoutMacroSigns(std::string_view screen) {
  std::string out;
  for (std::size_t at = 0; at < screen.size(); ++at) {
    const bool colour = screen.substr(at, 2) == "@X" && at + 3 < screen.size() &&
                        std::isxdigit(static_cast<unsigned char>(screen[at + 2])) &&
                        std::isxdigit(static_cast<unsigned char>(screen[at + 3]));
    const std::size_t code = colour ? 4 : screen.substr(at, 5) == "@CLS@" ? 5 : 0;
    if (code != 0) {
      out += screen.substr(at, code);
      at += code - 1;
    } else if (screen[at] != '@') {
      out += screen[at];
    }
  }
  return out;
}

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
  const fs::path screens = fs::path(QUILL_CORPUS_DIR) / "pcb";
  if (!fs::is_directory(screens)) GTEST_SKIP() << "no PCBoard screens at " << screens;
  if (!HaveAnsilove()) GTEST_SKIP() << "ansilove is not installed";
  const test_support::ScratchDirectory scratch;
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(screens)) {
    if (entry.path().extension() != ".pcb") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string name = entry.path().stem().string();
    const Canvas canvas = LayOutCanvas(WithoutMacroSigns(test::ReadFile(entry.path())), LayoutOptions{true});
    test::WriteFile(scratch / (name + ".bin"), TextMemory(canvas));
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

/*
 * Builds small palette PNG files byte by byte, reads them back with ReadPalettePng and checks the
 * colour indices or the reason for refusal. The fixture makes a file in layers: raw rows are
 * compressed, wrapped in chunks with their checksums, then put after the signature. The last test
 * feeds pictures that were read into a PalettePngWriter and reads the writer's bytes again, so
 * reader and writer are checked against one another. The helpers use the zlib pointer that SetUp
 * fills in, and the tests are skipped where it stays null.
 */
#include "view/PalettePng.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

using namespace std::string_literals;

class PalettePngTest : public testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so the helpers and tests dereference zlib
  // without asking again.
  void SetUp() override {
    zlib = Zlib::Loaded();
    if (!zlib) GTEST_SKIP() << "no zlib (or built without libansilove)";
  }

  // Lays out a chunk as length, type, data and checksum. The length counts the data alone: an
  // empty IEND is 12 bytes, with a length of 0.
  std::string Chunk(std::string_view type, std::string_view data) const {
    std::string chunk;
    const auto put = [&](std::uint32_t value) {
      // Highest byte first, as PNG wants its numbers: 13 becomes 00 00 00 0D.
      for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>((value >> shift) & 0xFF);
    };
    put(static_cast<std::uint32_t>(data.size()));
    chunk.append(type).append(data);
    // The checksum of the type is the starting value for that of the data, so it covers both as if
    // they were joined. The length stays outside it.
    put(zlib->Crc32(zlib->Crc32(0, type), data));
    return chunk;
  }

  // Add and Finish both append to the same string; the stream is whole only after Finish.
  std::string Compressed(std::string_view bytes) const {
    std::string out;
    Deflation deflation(*zlib);
    EXPECT_TRUE(deflation.Add(bytes, out));
    EXPECT_TRUE(deflation.Finish(out));
    return out;
  }

  // A palette file of the rows given (each with its filter byte), 8 bits a pixel.
  std::string File(unsigned width, unsigned height, std::string_view palette, std::string_view rows,
                   std::string_view header = {}) const {
    // A header given replaces the built one entirely, width and height included.
    std::string ihdr = header.empty() ? ""s : std::string(header);
    if (ihdr.empty()) {
      // The length of 3 is spelled out because a plain literal would end at its first NUL. One
      // byte is written for each size, so width and height must stay below 256.
      ihdr = std::string("\0\0\0", 3) + static_cast<char>(width) + std::string("\0\0\0", 3) + static_cast<char>(height);
      ihdr += "\x08\x03\x00\x00\x00"s;
    }
    return "\x89PNG\r\n\x1a\n"s + Chunk("IHDR", ihdr) + Chunk("PLTE", palette) + Chunk("IDAT", Compressed(rows)) +
           Chunk("IEND", "");
  }

  static std::vector<int> Indices(const PaletteRows& picture) {
    std::vector<int> indices;
    for (unsigned y = 0; y < picture.Height; ++y) {
      for (unsigned x = 0; x < picture.Width; ++x) indices.push_back(picture.IndexAt(x, y));
    }
    return indices;
  }

  const Zlib* zlib = nullptr;
};

// Three bytes a colour: index 0 is black, 1 red, 2 green, 3 white. The tests cut it by multiples
// of three to drop or reorder colours.
const std::string Palette = "\x00\x00\x00\xAA\x00\x00\x00\xAA\x00\xFF\xFF\xFF"s;  // four colours

// Four pixels a row; the second row, 3 2 1 0, filtered as each filter
// does it, under a first row of 1 2 3 0.
TEST_F(PalettePngTest, EveryRowFilterIsUndone) {
  const std::string first = "\x00\x01\x02\x03\x00"s;  // filter 0: indices 1 2 3 0
  // Bytes wrap at 256 when a filter is undone. For Sub, 03 FF FF FF gives 3, then 3+255=2, 2+255=1
  // and 1+255=0. For Average, the second byte is 0 plus half of 3+2 rounded down, which is 2.
  const struct {
    std::string SecondRow;
    std::vector<int> Second;
  } cases[] = {
      {"\x00\x03\x02\x01\x00"s, {3, 2, 1, 0}},
      {"\x01\x03\xFF\xFF\xFF"s, {3, 2, 1, 0}},  // Sub: each byte less the one on its left
      {"\x02\x02\x00\xFE\x00"s, {3, 2, 1, 0}},  // Up: less the one above
      {"\x03\x03\x00\xFF\x00"s, {3, 2, 1, 0}},  // Average: less the half of left and above together
      {"\x04\x02\xFF\xFE\x00"s, {3, 2, 1, 0}},  // Paeth: less above, left, above, above (the nearest guess)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.SecondRow[0]));
    const ReadPalettePicture read = ReadPalettePng(*zlib, File(4, 2, Palette, first + c.SecondRow), 1000);
    ASSERT_EQ(read.Problem, "");
    std::vector<int> expected = {1, 2, 3, 0};
    expected.insert(expected.end(), c.Second.begin(), c.Second.end());
    EXPECT_EQ(Indices(read.Picture), expected);
    EXPECT_EQ(read.Picture.Palette, Palette);
  }
}

TEST_F(PalettePngTest, AFileThatIsNotAWholePalettePictureIsRefusedAndSaysWhy) {
  const std::string rows = "\x00\x01\x02\x03\x00"s;
  const std::string good = File(4, 1, Palette, rows);
  // The unchanged file must pass first, so that each refusal below comes from what its case
  // changed.
  ASSERT_EQ(ReadPalettePng(*zlib, good, 1000).Problem, "");
  // Width 4 and height 1, eight bytes; the cases add the five that follow: bits, colour type,
  // compression, filter and interlacing.
  const std::string header = "\0\0\0\x04\0\0\0\x01"s;
  // Cutting 20 bytes takes the 12 of IEND and the last 8 of IDAT. Nine palette bytes leave three
  // colours, so index 3 in the row is one too far.
  const struct {
    std::string File;
    std::string Why;
  } cases[] = {
      {good.substr(1), "no PNG signature"},
      {good.substr(0, good.size() - 20), "cut off"},
      {File(4, 1, Palette, rows, header + "\x08\x02\x00\x00\x00"s), "colour type 2, not a palette"},
      {File(4, 1, Palette, rows, header + "\x08\x03\x00\x00\x01"s), "interlaced rows"},
      {File(4, 1, Palette, rows, header + "\x03\x03\x00\x00\x00"s), "3 bits a pixel"},
      {File(4, 1, Palette, rows.substr(0, 4)), "pixel data that is not whole"},
      {File(4, 1, Palette, rows + "\x00"s), "pixel data that is not whole"},
      {File(4, 1, Palette.substr(0, 9), rows), "a pixel of a colour past the palette"},
      {File(4, 1, Palette, "\x05\x01\x02\x03\x00"s), "row filter 5"},
      {File(4, 1, Palette, rows), "more pixels than a band has"},  // with room for three
  };
  for (const auto& c : cases) {
    // The last case is the good file again, so it is told apart by its address: its four pixels
    // meet a room of three.
    const std::size_t room = &c == &cases[std::size(cases) - 1] ? 3 : 1000;
    const ReadPalettePicture read = ReadPalettePng(*zlib, c.File, room);
    EXPECT_NE(read.Problem.find(c.Why), std::string::npos) << read.Problem << " / " << c.Why;
    EXPECT_EQ(read.Picture.Rows, "");
  }
}

// Bands joined into one picture: a band whose palette is ordered otherwise
// (or has other bits a pixel) keeps its colours; the file is one whole
// picture as tall as all the bands.
TEST_F(PalettePngTest, BandsJoinIntoOnePictureByColour) {
  // Index i here is colour 3-i of Palette.
  const std::string reversed =
      Palette.substr(9, 3) + Palette.substr(6, 3) + Palette.substr(3, 3) + Palette.substr(0, 3);
  const ReadPalettePicture top = ReadPalettePng(*zlib, File(5, 1, Palette, "\x00\x00\x01\x02\x03\x01"s), 1000);
  const ReadPalettePicture bottom =
      ReadPalettePng(*zlib, File(5, 2, reversed, "\x00\x00\x01\x02\x03\x00\x00\x03\x03\x03\x03\x03"s), 1000);
  ASSERT_EQ(top.Problem + bottom.Problem, "");

  // Three rows are promised, and the bands bring one and two.
  PalettePngWriter writer(*zlib, 5, 3, Palette, "\0\0\x0e\xc4\0\0\x0e\xc4\x01"s);
  EXPECT_EQ(writer.AddRows(top.Picture), "");
  // Asking too early reports what is missing and does not close the writer: the next band is still
  // taken. The band refused afterwards likewise leaves the finished picture intact.
  EXPECT_EQ(writer.Finish(), "1 of the picture's 3 rows");
  EXPECT_EQ(writer.AddRows(bottom.Picture), "");
  EXPECT_EQ(writer.AddRows(bottom.Picture), "more rows than the picture has");
  ASSERT_EQ(writer.Finish(), "");

  const ReadPalettePicture joined = ReadPalettePng(*zlib, writer.Bytes(), 1000);
  ASSERT_EQ(joined.Problem, "");
  EXPECT_EQ(joined.Picture.Height, 3u);
  // Five pixels of 2 bits take 10 bits, so a row ends partway through its second byte.
  EXPECT_EQ(joined.Picture.Bits, 2);  // four colours need no more
  EXPECT_EQ(joined.Picture.Palette, Palette);
  EXPECT_EQ(joined.Picture.Resolution, "\0\0\x0e\xc4\0\0\x0e\xc4\x01"s);
  // The bottom band's 0 1 2 3 0 has become 3 2 1 0 3, and its row of 3s is now 0s: the colours
  // stayed and the indices changed.
  EXPECT_EQ(Indices(joined.Picture), (std::vector<int>{0, 1, 2, 3, 1, 3, 2, 1, 0, 3, 0, 0, 0, 0, 0}));

  // Black and red alone; the top band also uses indices 2 and 3.
  PalettePngWriter lacking(*zlib, 5, 1, Palette.substr(0, 6), "");
  EXPECT_EQ(lacking.AddRows(top.Picture), "a band with a colour the picture's palette lacks");
  PalettePngWriter narrower(*zlib, 4, 1, Palette, "");
  EXPECT_EQ(narrower.AddRows(top.Picture), "a band 5 pixels wide");
}

}  // namespace
}  // namespace quill

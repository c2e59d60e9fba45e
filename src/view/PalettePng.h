#pragma once
// PNG files of palette pictures (the kind libansilove makes), read whole
// and written a band of rows at a time: a picture drawn in one piece is
// 640 bytes a pixel row in memory, 600 MB at the row cap; drawn in bands
// and joined here it needs the memory of one band.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "view/Zlib.h"

namespace quill {

// A palette picture: its colours and each pixel's index among them, as
// PNG holds its rows: a row is a 0 (the filter byte) and its indices, Bits
// each, the first in the high bits of a byte.
struct PaletteRows {
  unsigned Width = 0;
  unsigned Height = 0;
  int Bits = 8;
  std::string Palette;     // 3 bytes a colour: red, green, blue
  std::string Resolution;  // the pHYs chunk's data, empty where it has none
  std::string Rows;

  std::size_t RowSize() const;
  std::uint8_t IndexAt(unsigned x, unsigned y) const;
};

struct ReadPalettePicture {
  PaletteRows Picture;
  std::string Problem;  // why the file cannot be read; empty when it can
};

// A palette PNG of 1, 2, 4 or 8 bits a pixel, not interlaced, of at most
// maxPixels pixels.
ReadPalettePicture ReadPalettePng(const Zlib& zlib, std::string_view file, std::size_t maxPixels);

class PalettePngWriter {
 public:
  // The picture's size and colours (and its resolution, copied as it is),
  // with as few bits a pixel as its palette needs.
  PalettePngWriter(const Zlib& zlib, unsigned width, unsigned height, std::string_view palette,
                   std::string_view resolution);

  // The next rows, as wide as the picture; their colours are taken by value,
  // so a band may order its palette otherwise. Why they cannot be added
  // (a colour the picture lacks, a width or height that does not fit, zlib
  // out of memory); empty when they are.
  std::string AddRows(const PaletteRows& band);
  // The whole file once every row has come; why not otherwise.
  std::string Finish();
  const std::string& Bytes() const { return file_; }

 private:
  std::optional<std::string> Repacked(const PaletteRows& band) const;
  void WriteChunk(std::string_view type, std::string_view data);
  void WriteData(bool last);

  const Zlib& zlib_;
  unsigned width_;
  unsigned height_;
  unsigned rowsAdded_ = 0;
  int bits_;
  std::string palette_;
  Deflation deflation_;
  std::string compressed_;  // not yet in an IDAT chunk
  std::string file_;
};

}  // namespace quill

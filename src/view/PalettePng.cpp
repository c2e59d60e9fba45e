/*
 * Reads palette PNG files into rows of palette indices, and writes one PNG from successive bands
 * of such rows. Reading walks the chunks, joins the IDAT data, inflates it and undoes the row
 * filters, so that the rows can be deflated again as they are. The writer puts the header and
 * palette into file_ when it is built, takes bands from the top down through AddRows, and closes
 * the file in Finish once the promised height is reached. Compressed bytes wait in compressed_
 * until a chunk is written. Problems come back as text, empty on success.
 */
#include "view/PalettePng.h"

#include <cstdlib>
#include <optional>
#include <vector>

namespace quill {

namespace {

constexpr std::string_view Signature = "\x89PNG\r\n\x1a\n";
constexpr int PaletteColourType = 3;
constexpr std::size_t ChunkFrame = 12;  // length, type and CRC around the data
constexpr std::size_t IdatSize = 256 * 1024;

// The caller makes sure that four bytes can be read from at. The cast keeps a byte such as 0x89
// from being sign-extended where char is signed.
std::uint32_t BigEndian(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t k = 0; k < 4; ++k) value = value << 8 | static_cast<std::uint8_t>(bytes[at + k]);
  return value;
}

void AppendBigEndian(std::string& to, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) to += static_cast<char>((value >> shift) & 0xFF);
}

int BitsFor(std::size_t colours) {
  if (colours <= 2) return 1;
  if (colours <= 4) return 2;
  if (colours <= 16) return 4;
  return 8;
}

// Rounded up, since each row starts on a new byte: 9 pixels of 1 bit take (9 + 7) / 8 = 2 bytes.
// The filter byte is not counted.
std::size_t RowBytes(unsigned width, int bits) { return (std::size_t{width} * static_cast<unsigned>(bits) + 7) / 8; }

// Picks the neighbour nearest to left + up - upLeft. PNG settles ties for left, then up, so the
// order of the comparisons matters. With 10, 20 and 15 the estimate is 15, the distances are 5, 5
// and 0, and upLeft is taken.
std::uint8_t Paeth(int left, int up, int upLeft) {
  const int estimate = left + up - upLeft;
  const int toLeft = std::abs(estimate - left);
  const int toUp = std::abs(estimate - up);
  const int toUpLeft = std::abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return static_cast<std::uint8_t>(left);
  return static_cast<std::uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

// Undoes a row's filter in place (a pixel of a palette picture is at most
// one byte, so "the byte before" is the filters' left neighbour); false
// for a filter PNG does not have.
bool Unfilter(int filter, std::uint8_t* row, const std::uint8_t* above, std::size_t size) {
  // Goes forwards because row[at - 1] must already be restored when it serves as left. Missing
  // neighbours, in the first row or at the first byte, count as 0.
  for (std::size_t at = 0; at < size; ++at) {
    const int left = at > 0 ? row[at - 1] : 0;
    const int up = above ? above[at] : 0;
    const int upLeft = above && at > 0 ? above[at - 1] : 0;
    switch (filter) {
      case 0:
        break;
      case 1:
        row[at] = static_cast<std::uint8_t>(row[at] + left);
        break;
      case 2:
        row[at] = static_cast<std::uint8_t>(row[at] + up);
        break;
      case 3:
        // The sum is an int: 200 + 100 halves to 150, where a sum cut to a byte first would give
        // 22.
        row[at] = static_cast<std::uint8_t>(row[at] + (left + up) / 2);
        break;
      case 4:
        row[at] = static_cast<std::uint8_t>(row[at] + Paeth(left, up, upLeft));
        break;
      default:
        return false;
    }
  }
  return true;
}

struct Header {
  unsigned Width = 0;
  unsigned Height = 0;
  int Bits = 0;
};

std::string ReadHeader(std::string_view data, Header& header) {
  if (data.size() != 13) return "a header of " + std::to_string(data.size()) + " bytes";
  header.Width = BigEndian(data, 0);
  header.Height = BigEndian(data, 4);
  header.Bits = static_cast<std::uint8_t>(data[8]);
  const int colourType = static_cast<std::uint8_t>(data[9]);
  if (colourType != PaletteColourType) return "colour type " + std::to_string(colourType) + ", not a palette";
  if (header.Bits != 1 && header.Bits != 2 && header.Bits != 4 && header.Bits != 8)
    return std::to_string(header.Bits) + " bits a pixel";
  if (data[10] != 0 || data[11] != 0) return "an unknown compression or filter method";
  if (data[12] != 0) return "interlaced rows";
  // No accepted header has a width of 0, so ReadPalettePng can take that as the sign that no IHDR
  // came.
  if (header.Width == 0 || header.Height == 0) return "no pixels";
  return {};
}

// The inflated rows unfiltered in place, each left with filter 0; and
// every index checked against the palette where it has fewer colours
// than the bits can name.
std::string Unfiltered(PaletteRows& picture) {
  const std::size_t size = picture.RowSize();
  const std::uint8_t* above = nullptr;
  for (std::size_t y = 0; y < picture.Height; ++y) {
    auto* row = reinterpret_cast<std::uint8_t*>(picture.Rows.data() + y * size);
    if (!Unfilter(row[0], row + 1, above, size - 1)) return "row filter " + std::to_string(row[0]);
    // The bytes are plain now, and AddRows may deflate them unchanged. With the old filter number
    // left here, a reader of the new file would undo the filter a second time.
    row[0] = 0;
    above = row + 1;
  }
  const std::size_t colours = picture.Palette.size() / 3;
  // A palette that fills the bits, such as 16 colours at 4 bits, cannot be overrun. With 10
  // colours the indices 10 to 15 are still possible, and Repacked looks indices up in a table of
  // the band's colours with no check of its own.
  if (colours >= std::size_t{1} << picture.Bits) return {};
  for (unsigned y = 0; y < picture.Height; ++y) {
    for (unsigned x = 0; x < picture.Width; ++x) {
      if (picture.IndexAt(x, y) >= colours) return "a pixel of a colour past the palette";
    }
  }
  return {};
}

std::optional<std::uint8_t> IndexOf(std::string_view palette, std::string_view colour) {
  for (std::size_t at = 0; at + 3 <= palette.size(); at += 3) {
    if (palette.substr(at, 3) == colour) return static_cast<std::uint8_t>(at / 3);
  }
  return std::nullopt;
}

}  // namespace

std::size_t PaletteRows::RowSize() const { return 1 + RowBytes(Width, Bits); }

std::uint8_t PaletteRows::IndexAt(unsigned x, unsigned y) const {
  const std::size_t bit = std::size_t{x} * static_cast<unsigned>(Bits);
  // The first pixel sits in the high bits. At 4 bits, x = 3 starts at bit 12, so it is in byte 1
  // with shift 8 - 4 - 4 = 0, the low half.
  const int shift = 8 - Bits - static_cast<int>(bit % 8);
  const auto byte = static_cast<std::uint8_t>(Rows[y * RowSize() + 1 + bit / 8]);
  return static_cast<std::uint8_t>((byte >> shift) & ((1 << Bits) - 1));
}

ReadPalettePicture ReadPalettePng(const Zlib& zlib, std::string_view file, std::size_t maxPixels) {
  ReadPalettePicture read;
  // Drops whatever was gathered so far, so a problem never comes with half a picture.
  const auto failed = [&](const std::string& why) {
    read.Picture = {};
    read.Problem = "a PNG file with " + why;
    return read;
  };
  if (!file.starts_with(Signature)) return failed("no PNG signature");
  Header header;
  std::string compressed;
  bool ended = false;
  // Only IEND ends the loop. A file that stops after another chunk fails the size check at the top
  // of the next round.
  for (std::size_t at = Signature.size(); !ended;) {
    if (file.size() - at < ChunkFrame) return failed("its end cut off");
    const std::uint32_t length = BigEndian(file, at);
    // The check above leaves at least ChunkFrame bytes, so this subtraction cannot wrap, and at
    // never moves past the end of the file.
    if (length > file.size() - at - ChunkFrame) return failed("a chunk cut off");
    const std::string_view type = file.substr(at + 4, 4);
    const std::string_view data = file.substr(at + 8, length);
    at += ChunkFrame + length;
    if (type == "IHDR") {
      if (std::string problem = ReadHeader(data, header); !problem.empty()) return failed(problem);
    } else if (type == "PLTE") {
      if (data.empty() || data.size() % 3 != 0 || data.size() > 3 * 256) return failed("a bad palette");
      read.Picture.Palette = std::string(data);
    } else if (type == "pHYs") {
      read.Picture.Resolution = std::string(data);
    } else if (type == "IDAT") {
      // The IDAT chunks are pieces of one zlib stream, cut at any byte, so they are joined before
      // anything is inflated.
      compressed += data;
    } else {
      ended = type == "IEND";
    }
  }
  if (header.Width == 0) return failed("no header");
  if (read.Picture.Palette.empty()) return failed("no palette");
  // Checked before inflating, so that the header's numbers cannot ask for more memory than the
  // caller allows.
  if (std::size_t{header.Width} * header.Height > maxPixels) return failed("more pixels than a band has");
  read.Picture.Width = header.Width;
  read.Picture.Height = header.Height;
  read.Picture.Bits = header.Bits;
  const std::size_t size = read.Picture.RowSize() * header.Height;
  std::optional<std::string> rows = zlib.Inflated(compressed, size);
  if (!rows || rows->size() != size) return failed("pixel data that is not whole");
  read.Picture.Rows = std::move(*rows);
  if (std::string problem = Unfiltered(read.Picture); !problem.empty()) return failed(problem);
  return read;
}

// The zlib reference is kept, so it must outlive the writer. The height goes into the header
// before any row is seen, which is why AddRows and Finish hold the rows to it. PNG wants IHDR
// first, and PLTE and pHYs ahead of the pixel data.
PalettePngWriter::PalettePngWriter(const Zlib& zlib, unsigned width, unsigned height, std::string_view palette,
                                   std::string_view resolution)
    : zlib_(zlib),
      width_(width),
      height_(height),
      bits_(BitsFor(palette.size() / 3)),
      palette_(palette),
      deflation_(zlib) {
  file_ = Signature;
  std::string header;
  AppendBigEndian(header, width);
  AppendBigEndian(header, height);
  header += static_cast<char>(bits_);
  header += static_cast<char>(PaletteColourType);
  header += std::string(3, '\0');  // deflate, the five row filters, no interlacing
  WriteChunk("IHDR", header);
  WriteChunk("PLTE", palette_);
  if (!resolution.empty()) WriteChunk("pHYs", resolution);
}

std::string PalettePngWriter::AddRows(const PaletteRows& band) {
  if (band.Width != width_) return "a band " + std::to_string(band.Width) + " pixels wide";
  // rowsAdded_ never exceeds height_, so the difference cannot wrap below zero.
  if (band.Height > height_ - rowsAdded_) return "more rows than the picture has";
  // The rows as they are where the band has the picture's colours in its
  // order (libansilove gives every band the same palette).
  const bool same = band.Palette == palette_ && band.Bits == bits_;
  // The empty string only marks success here; band.Rows itself is deflated below, without a copy.
  const std::optional<std::string> repacked = same ? std::string() : Repacked(band);
  if (!repacked) return "a band with a colour the picture's palette lacks";
  if (!deflation_.Add(same ? band.Rows : *repacked, compressed_)) return "zlib failed (out of memory?)";
  rowsAdded_ += band.Height;
  if (compressed_.size() >= IdatSize) WriteData(false);
  return {};
}

// The band's rows with each pixel's colour as the picture's index; nothing
// where the picture lacks one of the band's colours.
std::optional<std::string> PalettePngWriter::Repacked(const PaletteRows& band) const {
  // Maps the band's index to the picture's. Each band colour must be found, even one that no pixel
  // uses.
  std::vector<std::uint8_t> toPicture;
  for (std::size_t at = 0; at + 3 <= band.Palette.size(); at += 3) {
    const std::optional<std::uint8_t> index = IndexOf(palette_, std::string_view(band.Palette).substr(at, 3));
    if (!index) return std::nullopt;
    toPicture.push_back(*index);
  }
  const std::size_t size = 1 + RowBytes(width_, bits_);
  // The zeros matter for the pixels too, as each index is ORed into its byte.
  std::string rows(size * band.Height, '\0');  // filter 0 (none) for each row
  for (unsigned y = 0; y < band.Height; ++y) {
    char* row = rows.data() + y * size + 1;
    for (unsigned x = 0; x < width_; ++x) {
      const std::size_t bit = std::size_t{x} * static_cast<unsigned>(bits_);
      const int shift = 8 - bits_ - static_cast<int>(bit % 8);
      // At 2 bits, x = 5 starts at bit 10: byte 1, shift 8 - 2 - 2 = 4, so index 3 adds 0x30.
      row[bit / 8] = static_cast<char>(row[bit / 8] | toPicture[band.IndexAt(x, y)] << shift);
    }
  }
  return rows;
}

std::string PalettePngWriter::Finish() {
  // Fewer rows than the header promises would make a broken file, so nothing is closed until they
  // have all come.
  if (rowsAdded_ != height_)
    return std::to_string(rowsAdded_) + " of the picture's " + std::to_string(height_) + " rows";
  if (!deflation_.Finish(compressed_)) return "zlib failed (out of memory?)";
  WriteData(true);
  WriteChunk("IEND", {});
  return {};
}

void PalettePngWriter::WriteChunk(std::string_view type, std::string_view data) {
  AppendBigEndian(file_, static_cast<std::uint32_t>(data.size()));
  file_ += type;
  file_ += data;
  // The CRC runs over type and data but not the length, the first result being carried into the
  // second call.
  AppendBigEndian(file_, zlib_.Crc32(zlib_.Crc32(0, type), data));
}

void PalettePngWriter::WriteData(bool last) {
  // The last call writes a chunk even when nothing is waiting. Clearing afterwards keeps the same
  // bytes from going out twice.
  if (!compressed_.empty() || last) WriteChunk("IDAT", compressed_);
  compressed_.clear();
}

}  // namespace quill

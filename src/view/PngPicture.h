#pragma once
// The canvas as a PNG picture in the VGA's 8x16 font, drawn by libansilove
// from the cells themselves (text memory: glyph and attribute byte per
// cell, 80 cells a row), so the picture is what the viewer shows and not
// another program's reading of the file. It is drawn in bands of rows and
// joined, so its memory is that of one band whatever its height. The
// library is optional: a build without it has no pictures.

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Result.h"
#include "view/Canvas.h"

namespace quill {

// The readers built on libpng refuse a picture of more than 1,000,000
// pixel rows.
inline constexpr int PngPictureRowLimit = 1'000'000 / 16;

bool PngPicturesBuiltIn();
// Why --png is refused where pictures are not built in, in this system's words.
extern const std::string_view PngUnavailableLine;

// The cells as a VGA's text memory holds them, row after row.
std::string TextModeCells(const Canvas& canvas);

struct PngPicture {
  std::string Bytes;    // the PNG file
  std::string Problem;  // why there is none; empty when there is
};

// An empty canvas gives one blank row; one taller than PngPictureRowLimit
// gives no picture.
PngPicture DrawPngPicture(const Canvas& canvas);

// The file is replaced whole: until the new picture is complete the old
// one stays.
Status SavePngPicture(std::string_view bytes, const std::filesystem::path& file);

}  // namespace quill

#include "view/PngPicture.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/SafeWrite.h"
#include "platform/SharedLibrary.h"
#include "screen/TextColours.h"
#include "view/PalettePng.h"
#include "view/Zlib.h"

#ifdef QUILL_HAVE_ANSILOVE
#include <ansilove.h>
#endif

namespace quill {

namespace {

#ifdef QUILL_HAVE_ANSILOVE
constexpr int GlyphHeight = 16;
constexpr int GlyphWidth = 8;
// Drawn a band of rows at a time: libansilove holds its whole picture in
// memory, 10 KB a row of cells, so a band is 10 MB however tall the canvas.
constexpr int PngBandRows = 1024;
constexpr std::size_t BandPixels = std::size_t{PngBandRows} * GlyphHeight * Canvas::Columns * GlyphWidth;

// libansilove, opened when a picture is asked for: linked in, it and the
// picture libraries behind it would be loaded at the start of every run.
struct Ansilove {
  SharedLibrary Library;
  decltype(&::ansilove_init) Init;
  decltype(&::ansilove_clean) Clean;
  decltype(&::ansilove_binary) Binary;
  decltype(&::ansilove_error) ErrorText;

  static const Ansilove* Loaded() {
    // Loading is tried once per process and a failure is remembered too: a library installed later
    // is found only by the next run.
    static const std::optional<Ansilove> loaded = Load();
    return loaded ? &*loaded : nullptr;
  }

 private:
  static std::optional<Ansilove> Load() {
    std::optional<SharedLibrary> library = SharedLibrary::Open(QUILL_ANSILOVE_SONAME);
    if (!library) return std::nullopt;
    Ansilove ansilove{std::move(*library), nullptr, nullptr, nullptr, nullptr};
    ansilove.Init = reinterpret_cast<decltype(Init)>(ansilove.Library.Symbol("ansilove_init"));
    ansilove.Clean = reinterpret_cast<decltype(Clean)>(ansilove.Library.Symbol("ansilove_clean"));
    ansilove.Binary = reinterpret_cast<decltype(Binary)>(ansilove.Library.Symbol("ansilove_binary"));
    ansilove.ErrorText = reinterpret_cast<decltype(ErrorText)>(ansilove.Library.Symbol("ansilove_error"));
    // One missing function counts as no library at all, so the callers need no null checks on the
    // single pointers.
    if (!ansilove.Init || !ansilove.Clean || !ansilove.Binary || !ansilove.ErrorText) return std::nullopt;
    return ansilove;
  }
};

// One drawing's library state; the cells stay ours, the picture the
// library's until it is copied out.
class AnsiloveDrawing {
 public:
  // The context points into the string's own storage: cells must outlive this object and must not
  // be resized while it exists.
  AnsiloveDrawing(const Ansilove& library, std::string& cells) : library_(library) {
    library_.Init(&context_, &options_);
    // Init comes first, as it fills the context; the buffer it left there is kept for the
    // destructor, which puts it back before Clean.
    initialBuffer_ = context_.buffer;
    context_.buffer = reinterpret_cast<std::uint8_t*>(cells.data());
    context_.length = cells.size();
    options_.columns = Canvas::Columns;
    options_.font = ANSILOVE_FONT_CP437;
    // Glyphs 8 pixels wide, so 80 columns make a picture of 640 pixels across.
    options_.bits = 8;
  }
  AnsiloveDrawing(const AnsiloveDrawing&) = delete;
  AnsiloveDrawing& operator=(const AnsiloveDrawing&) = delete;
  ~AnsiloveDrawing() {
    // The cells were never the library's to unmap.
    context_.buffer = initialBuffer_;
    context_.length = 0;
    library_.Clean(&context_);
  }

  PngPicture Draw() {
    if (library_.Binary(&context_, &options_) != 0) {
      // The reason is copied into the result here, while the context it is asked of still exists.
      const char* reason = library_.ErrorText(&context_);
      return {{}, reason != nullptr ? reason : "libansilove failed"};
    }
    // A call that reports success may still leave no picture, so the result itself is checked as
    // well.
    if (context_.png.buffer == nullptr || context_.png.length <= 0) return {{}, "the picture came out empty"};
    // The bytes are copied out now, because Clean in the destructor releases the library's buffer.
    return {std::string(reinterpret_cast<const char*>(context_.png.buffer),
                        static_cast<std::size_t>(context_.png.length)),
            {}};
  }

 private:
  const Ansilove& library_;
  ansilove_ctx context_{};
  ansilove_options options_{};
  std::uint8_t* initialBuffer_ = nullptr;
};

// Rows first..last of the canvas as text memory, blinking cells as they
// are when on: without the blink bit, as libansilove would draw a black
// background dark grey. Rows past the drawing are blank.
std::string BandCells(const Canvas& canvas, int first, int last) {
  std::string cells;
  cells.reserve(static_cast<std::size_t>(last - first + 1) * Canvas::Columns * 2);
  for (int row = first; row <= last; ++row) {
    for (int column = 1; column <= Canvas::Columns; ++column) {
      const Cell cell = canvas.At(column, row);
      cells += static_cast<char>(cell.Glyph);
      cells += static_cast<char>(cell.Attr & ~TextColour::Blink);
    }
  }
  return cells;
}
#endif

}  // namespace

// True needs both a build with libansilove and a library that loads with all four functions, so
// the answer may be false even in a build that has the support.
bool PngPicturesBuiltIn() {
#ifdef QUILL_HAVE_ANSILOVE
  return Ansilove::Loaded() != nullptr;
#else
  return false;
#endif
}

std::string TextModeCells(const Canvas& canvas) {
  std::string cells;
  // Two bytes a cell: 25 rows of 80 columns take 25 * 80 * 2 = 4000 bytes.
  cells.reserve(static_cast<std::size_t>(canvas.Rows()) * Canvas::Columns * 2);
  for (int row = 1; row <= canvas.Rows(); ++row) {
    for (const Cell cell : canvas.Row(row)) {
      cells += static_cast<char>(cell.Glyph);
      cells += static_cast<char>(cell.Attr);
    }
  }
  return cells;
}

PngPicture DrawPngPicture(const Canvas& canvas) {
#ifdef QUILL_HAVE_ANSILOVE
  if (canvas.Rows() > PngPictureRowLimit) {
    return {{},
            std::to_string(canvas.Rows()) + " rows, more than a picture can have (" +
                std::to_string(PngPictureRowLimit) + ")"};
  }
  const Ansilove* library = Ansilove::Loaded();
  if (!library) return {{}, std::string("libansilove (") + QUILL_ANSILOVE_SONAME + ") is not installed"};
  const Zlib* zlib = Zlib::Loaded();
  if (!zlib) return {{}, std::string("zlib (") + QUILL_ZLIB_SONAME + ") is not installed"};
  // An empty canvas is one blank row.
  const int rows = std::max(canvas.Rows(), 1);
  std::optional<PalettePngWriter> picture;
  for (int first = 1; first <= rows; first += PngBandRows) {
    std::string cells = BandCells(canvas, first, std::min(rows, first + PngBandRows - 1));
    const PngPicture band = AnsiloveDrawing(*library, cells).Draw();
    if (!band.Problem.empty()) return band;
    const ReadPalettePicture drawn = ReadPalettePng(*zlib, band.Bytes, BandPixels);
    if (!drawn.Problem.empty()) return {{}, "libansilove drew " + drawn.Problem};
    const PaletteRows& pixels = drawn.Picture;
    if (!picture)
      picture.emplace(*zlib, pixels.Width, static_cast<unsigned>(rows) * GlyphHeight, pixels.Palette,
                      pixels.Resolution);
    if (std::string problem = picture->AddRows(pixels); !problem.empty()) return {{}, "libansilove drew " + problem};
  }
  if (std::string problem = picture->Finish(); !problem.empty()) return {{}, "the picture has " + problem};
  return {picture->Bytes(), {}};
#else
  static_cast<void>(canvas);
  return {{}, "this quill was built without libansilove"};
#endif
}

Status SavePngPicture(std::string_view bytes, const std::filesystem::path& file) {
  return WriteFileSafely(file, bytes);
}

}  // namespace quill

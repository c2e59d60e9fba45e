#include "view/PngPicture.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/SafeWrite.h"
#include "platform/SharedLibrary.h"
#include "screen/TextColours.h"

#ifdef QUILL_HAVE_ANSILOVE
#include <ansilove.h>
#endif

namespace quill {

namespace {

#ifdef QUILL_HAVE_ANSILOVE
// libansilove, opened when a picture is asked for: linked in, it and the
// picture libraries behind it would be loaded at the start of every run.
struct Ansilove {
  SharedLibrary Library;
  decltype(&::ansilove_init) Init;
  decltype(&::ansilove_clean) Clean;
  decltype(&::ansilove_binary) Binary;
  decltype(&::ansilove_error) ErrorText;

  static const Ansilove* Loaded() {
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
    if (!ansilove.Init || !ansilove.Clean || !ansilove.Binary || !ansilove.ErrorText) return std::nullopt;
    return ansilove;
  }
};

// One drawing's library state; the cells stay ours, the picture the
// library's until it is copied out.
class AnsiloveDrawing {
 public:
  AnsiloveDrawing(const Ansilove& library, std::string& cells) : library_(library) {
    library_.Init(&context_, &options_);
    initialBuffer_ = context_.buffer;
    context_.buffer = reinterpret_cast<std::uint8_t*>(cells.data());
    context_.length = cells.size();
    options_.columns = Canvas::Columns;
    options_.font = ANSILOVE_FONT_CP437;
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
      const char* reason = library_.ErrorText(&context_);
      return {{}, reason != nullptr ? reason : "libansilove failed"};
    }
    if (context_.png.buffer == nullptr || context_.png.length <= 0) return {{}, "the picture came out empty"};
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
#endif

}  // namespace

bool PngPicturesBuiltIn() {
#ifdef QUILL_HAVE_ANSILOVE
  return Ansilove::Loaded() != nullptr;
#else
  return false;
#endif
}

std::string TextModeCells(const Canvas& canvas) {
  std::string cells;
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
  std::string cells = TextModeCells(canvas);
  // A still picture shows a blinking cell as it is when on; without its
  // blink bit, as libansilove would draw a black one dark grey.
  for (std::size_t attr = 1; attr < cells.size(); attr += 2)
    cells[attr] = static_cast<char>(cells[attr] & ~TextColour::Blink);
  if (cells.empty()) {
    for (int column = 1; column <= Canvas::Columns; ++column) {
      cells += static_cast<char>(Canvas::Blank.Glyph);
      cells += static_cast<char>(Canvas::Blank.Attr);
    }
  }
  const Ansilove* library = Ansilove::Loaded();
  if (!library) return {{}, std::string("libansilove (") + QUILL_ANSILOVE_SONAME + ") is not installed"};
  AnsiloveDrawing drawing(*library, cells);
  return drawing.Draw();
#else
  static_cast<void>(canvas);
  return {{}, "this quill was built without libansilove"};
#endif
}

Status SavePngPicture(std::string_view bytes, const std::filesystem::path& file) {
  return WriteFileSafely(file, bytes);
}

}  // namespace quill

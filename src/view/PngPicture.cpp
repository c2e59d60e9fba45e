#include "view/PngPicture.h"

#include <cstdint>

#include "platform/AtomicReplace.h"
#include "platform/WriteAll.h"

#ifdef QUILL_HAVE_ANSILOVE
#include <ansilove.h>
#endif

namespace quill {

namespace {

constexpr const char* WriteAction = ErrorAction::Write;
constexpr char BlinkBit = static_cast<char>(0x80);

#ifdef QUILL_HAVE_ANSILOVE
// One drawing's library state; the cells stay ours, the picture the
// library's until it is copied out.
class AnsiloveDrawing {
 public:
  explicit AnsiloveDrawing(std::string& cells) {
    ansilove_init(&context_, &options_);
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
    ansilove_clean(&context_);
  }

  PngPicture Draw() {
    if (ansilove_binary(&context_, &options_) != 0) {
      const char* reason = ansilove_error(&context_);
      return {{}, reason != nullptr ? reason : "libansilove failed"};
    }
    if (context_.png.buffer == nullptr || context_.png.length <= 0) return {{}, "the picture came out empty"};
    return {std::string(reinterpret_cast<const char*>(context_.png.buffer),
                        static_cast<std::size_t>(context_.png.length)),
            {}};
  }

 private:
  ansilove_ctx context_{};
  ansilove_options options_{};
  std::uint8_t* initialBuffer_ = nullptr;
};
#endif

}  // namespace

bool PngPicturesBuiltIn() {
#ifdef QUILL_HAVE_ANSILOVE
  return true;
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
  for (std::size_t attr = 1; attr < cells.size(); attr += 2) cells[attr] &= ~BlinkBit;
  if (cells.empty()) {
    for (int column = 1; column <= Canvas::Columns; ++column) {
      cells += static_cast<char>(Canvas::Blank.Glyph);
      cells += static_cast<char>(Canvas::Blank.Attr);
    }
  }
  AnsiloveDrawing drawing(cells);
  return drawing.Draw();
#else
  static_cast<void>(canvas);
  return {{}, "this quill was built without libansilove"};
#endif
}

Status SavePngPicture(std::string_view bytes, const std::filesystem::path& file) {
  Result<AtomicReplace> replacement = AtomicReplace::Begin(file, AtomicReplace::Existing::Optional);
  if (!replacement) return replacement.Failure();
  Result<FileDescriptor> output = replacement.Value().OpenForWriting();
  if (!output) return output.Failure();
  if (const std::error_code reason = WriteAll(output.Value().Get(), bytes)) return Error{WriteAction, file, reason};
  if (const std::error_code reason = output.Value().Sync()) return Error{WriteAction, file, reason};
  if (const std::error_code reason = output.Value().Close()) return Error{WriteAction, file, reason};
  return replacement.Value().Commit();
}

}  // namespace quill

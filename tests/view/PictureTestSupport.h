#pragma once
// What the tests that look at pictures share: reading a PNG file (where
// libpng is there), the 16 VGA text colours, running ansilove, and the
// real PCBoard screens, which a clone may lack (in CI they must be there).

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#ifdef QUILL_HAVE_PNG
#include <png.h>
#endif

namespace quill::test {

namespace fs = std::filesystem;

// 0xRRGGBB.
using Colour = std::uint32_t;

// The VGA card's text colours, as every VGA BIOS sets its DAC.
inline constexpr std::array<Colour, 16> VgaColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

struct Picture {
  unsigned Width = 0;
  unsigned Height = 0;
  std::vector<unsigned char> Rgb;

  Colour At(unsigned x, unsigned y) const {
    const std::size_t at = (std::size_t{y} * Width + x) * 3;
    return (Colour{Rgb[at]} << 16) | (Colour{Rgb[at + 1]} << 8) | Rgb[at + 2];
  }
};

// An empty picture when the file cannot be read as PNG (or without libpng).
inline Picture ReadPng(const fs::path& path) {
#ifdef QUILL_HAVE_PNG
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  image.format = PNG_FORMAT_RGB;
  Picture picture{image.width, image.height, std::vector<unsigned char>(PNG_IMAGE_SIZE(image))};
  if (png_image_finish_read(&image, nullptr, picture.Rgb.data(), 0, nullptr) == 0) return {};
  return picture;
#else
  static_cast<void>(path);
  return {};
#endif
}

inline bool HavePngReader() {
#ifdef QUILL_HAVE_PNG
  return true;
#else
  return false;
#endif
}

inline bool HaveProgram(const std::string& name) {
  return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

inline bool HaveAnsilove() { return HaveProgram("ansilove"); }

inline bool RunAnsilove(const std::string& type, const fs::path& input, const fs::path& output) {
  const std::string columns = type == "bin" ? " -c 80" : "";
  const std::string command =
      "ansilove -q -t " + type + columns + " -o '" + output.string() + "' '" + input.string() + "'";
  return std::system(command.c_str()) == 0;
}

inline bool InCi() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

// The real PCBoard screens, which carry no licence to copy and so are not
// part of the repository.
inline fs::path PcbScreens() { return fs::path(QUILL_CORPUS_DIR) / "pcb"; }

// ansilove leaves out the "@" of every PCBoard macro (@USER@ shows as
// USER); a board puts the macro's value there, and we show the macro as
// written. That one known difference is taken out of the file before our
// layout, so the rest of those rows is still compared.
inline std::string WithoutMacroSigns(std::string_view screen) {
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

}  // namespace quill::test

// What a test needs and a user's clone may lack: skipped there, a failure in
// CI, where everything must be in place.
#define QUILL_NEED(condition, what)              \
  do {                                           \
    if (!(condition)) {                          \
      if (::quill::test::InCi()) FAIL() << what; \
      GTEST_SKIP() << what;                      \
    }                                            \
  } while (false)

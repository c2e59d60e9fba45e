#pragma once
// The bar that shows how far a pass has got: twenty images of 21 cells,
// built once per run, drawn at fixed steps of line bytes read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "screen/TextConsole.h"

namespace quill {

inline constexpr int BarImageCount = 20;
// Image k (at [k - 1]) is k + 1 blocks followed by 20 - k lines.
using BarImages = std::array<std::string, BarImageCount>;

BarImages BuildBarImages();

// Line bytes per meter step: a twentieth of the list, remainder dropped.
// Wide enough for a list of any size, so a pass never takes more than 19
// steps.
std::int64_t StepSizeFor(std::int64_t listSize);

class ProgressMeter {
 public:
  ProgressMeter(TextConsole& console, const BarImages& images, int barRow, std::int64_t listSize);

  // Bytes of the lines as read (a long line comes in pieces), line ends not counted.
  void Count(std::size_t lineLength) { byteCount_ += static_cast<std::int64_t>(lineLength); }
  // After each line's output: draws the next image once more than StepSize
  // bytes have been read since the last step. The excess is dropped.
  void Step();
  // Image k at the start of the bar row.
  void Draw(int image);

  int NextImage() const { return nextImage_; }
  std::int64_t ByteCount() const { return byteCount_; }
  std::int64_t StepSize() const { return stepSize_; }

 private:
  TextConsole& console_;
  const BarImages& images_;
  int barRow_;
  std::int64_t stepSize_;
  std::int64_t byteCount_ = 0;
  int nextImage_ = 1;
};

}  // namespace quill

#include "convert/ProgressMeter.h"

#include "screen/Cp437.h"

namespace quill {

namespace {
constexpr auto Block = Cp437("█");
constexpr auto Line = Cp437("─");
// The steps stop short of the last image: that one means the copy back is done.
constexpr int LastStepImage = BarImageCount - 1;
}  // namespace

BarImages BuildBarImages() {
  BarImages images;
  for (int image = 1; image <= BarImageCount; ++image) {
    std::string& text = images[static_cast<std::size_t>(image - 1)];
    text.assign(static_cast<std::size_t>(image + 1), Block.View()[0]);
    text.append(static_cast<std::size_t>(BarImageCount - image), Line.View()[0]);
  }
  return images;
}

std::int64_t StepSizeFor(std::int64_t listSize) { return listSize / 20; }

ProgressMeter::ProgressMeter(TextConsole& console, const BarImages& images, int barRow, std::int64_t listSize)
    : console_(console), images_(images), barRow_(barRow), stepSize_(StepSizeFor(listSize)) {}

void ProgressMeter::Step() {
  if (byteCount_ <= stepSize_) return;
  byteCount_ = 0;
  // Only a list that grows while it is read could take more steps.
  if (nextImage_ > LastStepImage) return;
  Draw(nextImage_);
  ++nextImage_;
}

void ProgressMeter::Draw(int image) {
  console_.MoveTo(1, barRow_);
  console_.WriteText(images_[static_cast<std::size_t>(image - 1)]);
}

}  // namespace quill

#include "convert/ProgressMeter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "convert/ConversionScreen.h"
#include "convert/ConversionTestSupport.h"
#include "platform/RegularFile.h"
#include "screen/Cp437.h"
#include "support/HeadlessFrontend.h"
#include "support/ScratchDirectory.h"
#include "support/VirtualClock.h"

namespace quill::test {
namespace {

TEST(BarImagesTest, ImageKIsKPlusOneBlocksThenLines) {
  const BarImages images = BuildBarImages();
  const char block = Cp437("█").View()[0];
  const char line = Cp437("─").View()[0];
  for (int k = 1; k <= BarImageCount; ++k) {
    const std::string& image = images[static_cast<std::size_t>(k - 1)];
    ASSERT_EQ(image.size(), 21u) << k;
    EXPECT_EQ(image,
              std::string(static_cast<std::size_t>(k + 1), block) + std::string(static_cast<std::size_t>(20 - k), line))
        << k;
  }
}

TEST(StepSizeTest, ATwentiethWithTheRemainderDropped) {
  struct Case {
    std::int64_t ListSize;
    std::int64_t StepSize;
  };
  // 655 360 bytes and more no longer fit 16 bits; 2^31 and more no longer 32.
  for (const Case c : {Case{0, 0}, Case{19, 0}, Case{20, 1}, Case{100'000, 5'000}, Case{655'360, 32'768},
                       Case{268'435'456, 13'421'772}, Case{50'000'000'000, 2'500'000'000}}) {
    EXPECT_EQ(StepSizeFor(c.ListSize), c.StepSize) << c.ListSize;
  }
}

// The image numbers a bar row showed, in order, from the row's history.
std::vector<int> ImagesShown(const std::vector<std::string>& history) {
  const std::string block = Cp437ToUtf8(Cp437("█"));
  std::vector<int> images;
  for (const std::string& row : history) {
    int blocks = 0;
    for (std::size_t at = 0; row.compare(at, block.size(), block) == 0; at += block.size()) ++blocks;
    if (blocks > 0) images.push_back(blocks - 1);
  }
  return images;
}

std::vector<int> Steps(int count) {
  std::vector<int> images;
  for (int image = 1; image <= count; ++image) images.push_back(image);
  return images;
}

std::vector<int> Then(std::vector<int> images, std::initializer_list<int> more) {
  images.insert(images.end(), more);
  return images;
}

std::string LinesOf(std::size_t length, std::size_t count) {
  std::string list;
  for (std::size_t line = 0; line < count; ++line) list += std::string(length, 'a') + "\r\n";
  return list;
}

struct MeterCase {
  const char* Name;
  std::string List;
  std::vector<int> Images;
};

class MeterRunTest : public ConversionTest, public ::testing::WithParamInterface<MeterCase> {};

TEST_P(MeterRunTest, TheBarShowsTheseImages) {
  frontend.WatchedRows = {SeparatorMeter.BarRow};
  WriteFile(List(), GetParam().List);
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ImagesShown(frontend.Rows[SeparatorMeter.BarRow]), GetParam().Images);
}

// 19 bytes at most: StepSize 0, so every non-empty line steps. 98-byte
// lines in a 100 000-byte list step after 52 lines (5 096 > 5 000); in a
// 1 300 000-byte list, past the 16-bit range, after 664 lines. Neither
// takes more than 19 steps, and the last step image is repeated by the
// fixed image 19 before 20.
INSTANTIATE_TEST_SUITE_P(Lists, MeterRunTest,
                         ::testing::Values(MeterCase{"Empty", "", {19, 20}},
                                           MeterCase{"TwelveBytes", "ab\r\ncd\r\n\r\nef", {1, 2, 3, 19, 20}},
                                           MeterCase{"HundredThousandBytes", LinesOf(98, 1000), Then(Steps(19), {20})},
                                           MeterCase{"PastSixteenBits", LinesOf(98, 13'000), Then(Steps(19), {20})}),
                         [](const ::testing::TestParamInfo<MeterCase>& info) { return info.param.Name; });

TEST_F(ConversionTest, BothMetersOfAPcbRunFollowTheListsLinesAsRead) {
  // 20 one-byte lines, 60 bytes: StepSize 3, a step every 4 lines. Both
  // rules run in the one pass, so the colour meter steps with the
  // separator meter (a run of one pass after the other stepped it by the
  // rewritten list's 80 bytes: 6 steps).
  frontend.WatchedRows = {SeparatorMeter.BarRow, ColourMeter.BarRow};
  WriteFile(List(), LinesOf(1, 20));
  ASSERT_EQ(Run(true), 0);
  ASSERT_EQ(ListBytes().size(), 80u);
  EXPECT_EQ(ImagesShown(frontend.Rows[SeparatorMeter.BarRow]), Then(Steps(5), {19, 20}));
  EXPECT_EQ(ImagesShown(frontend.Rows[ColourMeter.BarRow]), Then(Steps(5), {19, 20}));
}

TEST(ProgressMeterTest, StepsStopAtImageNineteenWhenTheListOutgrowsItsSize) {
  // A list that grows while it is read brings more line bytes than its
  // size promised; the meter must not run past its images.
  HeadlessFrontend frontend;
  VirtualClock clock;
  TextConsole console(frontend, clock);
  const BarImages images = BuildBarImages();
  ProgressMeter meter(console, images, 5, 0);
  for (int line = 0; line < 30; ++line) {
    meter.Count(1);
    meter.Step();
  }
  EXPECT_EQ(meter.NextImage(), 20);
  EXPECT_EQ(RowText(console.Screen(), 5).substr(0, 20 * 3), Cp437ToUtf8(std::string(20, Cp437("█").View()[0])));
}

TEST(ProgressMeterTest, TheExcessOverAStepIsDropped) {
  HeadlessFrontend frontend;
  VirtualClock clock;
  TextConsole console(frontend, clock);
  const BarImages images = BuildBarImages();
  ProgressMeter meter(console, images, 5, 200);  // StepSize 10
  meter.Count(25);
  meter.Step();
  EXPECT_EQ(meter.NextImage(), 2);
  EXPECT_EQ(meter.ByteCount(), 0);
  meter.Count(10);  // not more than StepSize: 15 carried over would step
  meter.Step();
  EXPECT_EQ(meter.NextImage(), 2);
}

TEST(ProgressMeterTest, AListPastFourGigabytesIsMeteredByItsWholeSize) {
  // A sparse file: 5 GiB long, next to nothing on disk. Where file sizes
  // were 32 bits (armhf without 64-bit offsets) the size could not be read,
  // and cut to 32 bits it would be 1 GiB, a fifth of the step.
  const test_support::ScratchDirectory scratch;
  const std::filesystem::path list = scratch / "FILES.BBS";
  constexpr std::int64_t FiveGiB = std::int64_t{5} << 30;
  WriteFile(list, "");
  std::filesystem::resize_file(list, static_cast<std::uintmax_t>(FiveGiB));
  const Result<FileDescriptor> opened = OpenRegularFile(list);
  ASSERT_TRUE(opened) << opened.Failure().Message();
  const Result<std::int64_t> size = FileSize(opened.Value(), list);
  ASSERT_TRUE(size) << size.Failure().Message();
  ASSERT_EQ(size.Value(), FiveGiB);

  HeadlessFrontend frontend;
  VirtualClock clock;
  TextConsole console(frontend, clock);
  const BarImages images = BuildBarImages();
  ProgressMeter meter(console, images, 5, size.Value());
  ASSERT_EQ(meter.StepSize(), 268'435'456);
  // Exactly a step's bytes do not step; one byte more does, each of the 19
  // times, more than 4 GiB counted in all.
  for (int next = 2; next <= 20; ++next) {
    meter.Count(static_cast<std::size_t>(meter.StepSize()));
    meter.Step();
    ASSERT_EQ(meter.NextImage(), next - 1);
    meter.Count(1);
    meter.Step();
    ASSERT_EQ(meter.NextImage(), next);
  }
}

}  // namespace
}  // namespace quill::test

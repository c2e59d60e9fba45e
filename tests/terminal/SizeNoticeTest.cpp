#include "terminal/SizeNotice.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(SizeNoticeTest, OnlyAWindowSmallerThanTheScreenIsTooSmall) {
  EXPECT_FALSE(TooSmallForScreen({80, 25}));
  EXPECT_FALSE(TooSmallForScreen({200, 60}));
  EXPECT_TRUE(TooSmallForScreen({79, 25}));
  EXPECT_TRUE(TooSmallForScreen({80, 24}));
  EXPECT_TRUE(TooSmallForScreen({132, 20}));
  // The viewer's need: the width and a few rows.
  EXPECT_FALSE(TooSmallForScreen({80, 24}, 5));
  EXPECT_FALSE(TooSmallForScreen({80, 5}, 5));
  EXPECT_TRUE(TooSmallForScreen({80, 4}, 5));
  EXPECT_TRUE(TooSmallForScreen({79, 60}, 5));
}

TEST(SizeNoticeTest, NamesBothSizesInTheDefaultColoursWrappedToTheWindow) {
  EXPECT_EQ(SizeNotice({60, 20}),
            "\x1b[0m\x1b[H\x1b[2J"
            "quill needs a window of 80 x 25; this one is 60 x 20. Make\r\n"
            "it larger to see the screen.");
  // A window of two rows gets what fits of it.
  EXPECT_EQ(SizeNotice({20, 2}), "\x1b[0m\x1b[H\x1b[2Jquill needs a window\r\nof 80 x 25; this one");
  EXPECT_EQ(SizeNoticeRows({70, 4}, 5).front(),
            "quill needs a window of 80 x 5; this one is 70 x 4. Make it larger to");
}

}  // namespace
}  // namespace quill

/*
 * Drives the canvas feed from blocks held in memory, read from a real file or made to fail, and
 * checks how much it reads as well as what it draws. A counter sits between the source and the
 * feed and is passed to the feed twice, so the tests can compare the bytes read with the rows laid
 * out. The last test leaves the feed out and pulls blocks through the conversion passes
 * themselves, comparing their joined output with a conversion done in one go.
 */
#include "view/CanvasFeed.h"

#include <gtest/gtest.h>

#include <string>

#include "config/ConfigRecord.h"
#include "convert/engine/ColourPass.h"
#include "convert/engine/InMemoryConversion.h"
#include "convert/engine/RuleRunner.h"
#include "convert/engine/SeparatorStream.h"
#include "platform/RegularFile.h"
#include "support/FileContent.h"
#include "support/ScratchDirectory.h"
#include "view/CanvasText.h"
#include "view/ConvertedBlocks.h"
#include "view/FeedFixture.h"

namespace quill {
namespace {

using test_support::FeedOf;

// Each row is 6 bytes and its digits, so sizes can be worked out: 10'000 rows make 98'894 bytes.
std::string NumberedRows(int count) {
  std::string file;
  for (int row = 1; row <= count; ++row) file += "row " + std::to_string(row) + "\r\n";
  return file;
}

TEST(CanvasFeedTest, LaysOutOnlyAsFarAsAsked) {
  const std::string file = NumberedRows(10'000);
  FeedOf fixture(file, 4096);
  CanvasFeed& feed = fixture.Feed();
  feed.ExtendTo(25);
  EXPECT_GE(feed.Drawing().Rows(), 25);
  // Rows 1 to 25 take 191 bytes, so the first block of 4096 is enough, about 4% of the file.
  EXPECT_EQ(fixture.Counted().BytesRead(), 4096u);
  EXPECT_FALSE(feed.Complete());
  EXPECT_LT(feed.ReadFraction(), 0.1);

  feed.ExtendTo(5000);
  EXPECT_GE(feed.Drawing().Rows(), 5000);
  // 5000 rows end at byte 48'893, within the twelfth block (49'152); the bound of 59'336 leaves
  // room for a block or two more.
  EXPECT_LT(fixture.Counted().BytesRead(), file.size() * 6 / 10);

  feed.ExtendToEnd();
  EXPECT_TRUE(feed.Complete());
  EXPECT_EQ(feed.ReadFraction(), 1.0);
  EXPECT_EQ(feed.Drawing().Rows(), 10'000);
  EXPECT_EQ(test_support::CanvasRowBytes(feed.Drawing(), 10'000), "row 10000");
}

TEST(CanvasFeedTest, AShortFileIsCompleteWithItsFirstScreen) {
  FeedOf fixture(NumberedRows(3));
  fixture.Feed().ExtendTo(24);
  EXPECT_TRUE(fixture.Feed().Complete());
  EXPECT_EQ(fixture.Feed().Drawing().Rows(), 3);
}

TEST(CanvasFeedTest, ReadingStopsWhereTheLayoutEnds) {
  struct Case {
    const char* Name;
    std::string File;
    LayoutOptions Options;
  };
  const Case cases[] = {
      {"Ctrl-Z", "ab\x1a" + std::string(1 << 20, 'x'), {}},
      {"the row limit", NumberedRows(100'000), {false, 100}},
  };
  // Ctrl-Z is the third byte and row 100 ends at byte 792, so both layouts end within the first
  // block although the files run on far beyond it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    FeedOf fixture(c.File, 4096, c.Options);
    fixture.Feed().ExtendToEnd();
    EXPECT_TRUE(fixture.Feed().Complete());
    EXPECT_LE(fixture.Counted().BytesRead(), 4096u);
  }
}

// A file far larger than the canvas may be: the reading stops a block
// after the last row, and the canvas holds no more than its limit.
TEST(CanvasFeedTest, ALargeFileIsReadOnlyAsFarAsTheRowLimit) {
  test_support::ScratchDirectory scratch;
  const std::filesystem::path path = scratch / "FILES.BBS";
  const std::string file = NumberedRows(400'000);  // about 5 MB
  test_support::WriteFile(path, file);
  Result<FileDescriptor> opened = OpenRegularFile(path);
  ASSERT_TRUE(opened);
  const NamedFile named{std::move(opened).Value(), path};
  DescriptorBlocks blocks(named);
  CountedBlocks counted(blocks, file.size());
  CanvasFeed feed(counted, counted, LayoutOptions{false, 2000});
  feed.ExtendToEnd();
  EXPECT_TRUE(feed.Complete());
  EXPECT_FALSE(feed.Failure());
  EXPECT_TRUE(feed.Drawing().Truncated());
  EXPECT_EQ(feed.Drawing().Rows(), 2000);
  // One row past the limit is allowed for, 18'903 bytes in all, and then one block, since reading
  // goes by whole blocks.
  const std::size_t needed = NumberedRows(2001).size();
  EXPECT_LE(counted.BytesRead(), needed + DescriptorBlocks::DefaultBlockSize);
  EXPECT_LT(counted.BytesRead(), file.size() / 10);
}

// Gives two whole rows on the first call and an error on every later one.
class FailingBlocks final : public BlockSource {
 public:
  Result<std::string_view> Next() override {
    if (calls_++ == 0) return std::string_view("first\r\nsecond\r\n");
    return Error{"Cannot read", "FILES.BBS", std::make_error_code(std::errc::io_error)};
  }

 private:
  int calls_ = 0;
};

TEST(CanvasFeedTest, AFailedReadEndsTheLayoutWithWhatCameBefore) {
  FailingBlocks failing;
  // The announced size of 1000 is more than the 15 bytes handed out, so the feed has reason to ask
  // again and meets the error.
  CountedBlocks counted(failing, 1000);
  CanvasFeed feed(counted, counted);
  feed.ExtendToEnd();
  // Complete means that no more will come, not that all went well; a caller has to look at
  // Failure() as well.
  EXPECT_TRUE(feed.Complete());
  ASSERT_TRUE(feed.Failure());
  EXPECT_EQ(feed.Failure()->Action, "Cannot read");
  EXPECT_EQ(feed.Drawing().Rows(), 2);
}

// The preview's blocks are the run's passes: what they hand out, block by
// block, is what the conversion of the list held whole makes.
TEST(CanvasFeedTest, ConvertedBlocksGiveWhatTheConversionMakes) {
  ConfigRecord config{};
  config.SetSeparatorCode("32");
  config.SetSeparatorText("=== @X0E ===");
  const std::string list = test_support::ReadFile(std::filesystem::path(QUILL_SOURCE_DIR) / "examples/FILES.BBS");
  // With an empty list both sides of the comparison could be empty and the test would pass without
  // converting a thing.
  ASSERT_FALSE(list.empty());
  for (const bool pcb : {false, true}) {
    // Blocks of 7 bytes cut through lines and through codes such as @X0E, so a pass has to carry
    // its state from one block to the next.
    for (const std::size_t blockSize : {std::size_t{0}, std::size_t{7}}) {
      SCOPED_TRACE(std::string(pcb ? "pcb" : "plain") + " in blocks of " + std::to_string(blockSize));
      MemoryBlocks blocks(list, blockSize);
      // The passes are made anew for each combination, so no state is left over from the list
      // before.
      SeparatorStream separator(config, LayoutChoice::Auto);
      ColourStream colours(config);
      ConvertedBlocks separated(blocks, separator);
      ConvertedBlocks coloured(separated, colours);
      // The passes form a chain in which each pulls from the one before. A plain run reads after
      // the separator pass and leaves the colour pass unused.
      BlockSource& source = pcb ? static_cast<BlockSource&>(coloured) : separated;
      std::string converted;
      for (;;) {
        const Result<std::string_view> block = source.Next();
        ASSERT_TRUE(block);
        // An empty block is the end of the list, not an error.
        if (block.Value().empty()) break;
        EXPECT_LE(block.Value().size(), ConvertedBlocks::BlockSize + 1024);
        converted += block.Value();
      }
      EXPECT_EQ(converted, ConvertListInMemory(list, config, test::MarkRules(pcb)));
    }
  }
}

}  // namespace
}  // namespace quill

// Both passes over lines that come in pieces: whatever the size of the
// blocks the list is read in, the bytes written are those of the rules
// applied to whole lines.

#include "convert/engine/LineRule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "convert/engine/ChainedRules.h"
#include "convert/engine/ColourPass.h"
#include "convert/engine/RuleRunner.h"
#include "convert/engine/SeparatorPass.h"

namespace quill {
namespace {

using namespace std::string_literals;
using test::DosText;
using test::Lines;
using test::StreamThrough;

ConfigRecord Settings() {
  ConfigRecord config{};
  config.SetSeparatorCode("36");
  config.SetSeparatorText("\xC4\xC4 new \xC4\xC4");
  for (int n = 1; n <= ConfigRecord::PcbColours; ++n) config.AnsiMap(n) = static_cast<std::uint8_t>(n % 8);
  return config;
}

std::string Numbered(std::size_t length) {
  std::string line;
  for (std::size_t i = 0; i < length; ++i) line += static_cast<char>('A' + i % 26);
  return line;
}

// Lists whose lines end, are cut and hold codes around the places where
// the rules decide (bytes 2, 14 to 19, 34, 98, 114).
const std::vector<std::string> Lists = {
    "",
    "\r\n\n\r",
    "FILE.ZIP     [01]  one @X0E\r\n\t\t  more @X0c\n" + std::string(31, ' ') + "| bar\r\n\xDA box\r",
    "x[old separator\r\nFILE.ZIP     [01] x\nshort\r\n",
    "HEAD.ZIP     [00]  " + Numbered(95) + "\r\n" + std::string(34, ' ') + Numbered(79) + "\n" + std::string(34, ' ') +
        Numbered(80) + "\n" + std::string(34, ' ') + Numbered(81) + "\n" + std::string(20, ' ') + Numbered(300) + "\n",
    Numbered(113) + "\r\n" + Numbered(114) + "\r\n" + Numbered(115) + "\r\n" + Numbered(1000),
    "@X0Fab@X0@X@\r\n@@X07@\n@X\r\n@\r\n@X@X07\r\n" + Numbered(110) + "@X0C" + Numbered(3) + "@X" + "\r\n" +
        "\x08tail@X0",
    "one\x1A"
    "two@X0F\r\n",
    // Lines of an old separator's shape wait for the next line: above an
    // entry, above text, long and short of 255 bytes, at the end.
    "\x1B[36;1mold\r\nFILE.ZIP     [01] x\r\n\x1B[;1m\r\n\x1B[33;1mFOO.ZIP y\r\nREADME\n\x1B[37;1m" + Numbered(247) +
        "\r\nBAR.ZIP      [02]  z\r\n\x1B[30;1m" + Numbered(248) + "\r\nBAZ.ZIP      [03]\r\n\x1B[31;1m@X0E",
};

Lines ReadLines(const std::string& list) {
  MemoryBlocks blocks(list);
  return test::ReadEveryLine(blocks);
}

class StreamedPass : public testing::TestWithParam<std::string> {
 protected:
  const ConfigRecord config_ = Settings();
};

TEST_P(StreamedPass, SeparatorPassInAnyBlocksWritesTheWholeLineResult) {
  const std::pair<EntryLayout, LayoutChoice> layouts[] = {{EntryLayout::Counter, LayoutChoice::Counter},
                                                          {EntryLayout::Name, LayoutChoice::Name},
                                                          {EntryLayout::Column1, LayoutChoice::Column1}};
  for (const auto& [layout, choice] : layouts) {
    for (const SeparatorWork work : {SeparatorWork::Mark, SeparatorWork::Strip}) {
      const std::string expected = DosText(test::RunSeparatorPass(ReadLines(GetParam()), config_, layout, work));
      for (const std::size_t blockSize : {1u, 2u, 3u, 5u, 13u, 17u, 64u, 113u, 114u, 115u, 0u}) {
        SeparatorStream pass(config_, choice, work);
        EXPECT_EQ(StreamThrough(GetParam(), pass, blockSize), expected)
            << LayoutName(layout) << (work == SeparatorWork::Strip ? " strip" : "") << " in blocks of " << blockSize;
      }
    }
  }
}

TEST_P(StreamedPass, ColourPassInAnyBlocksWritesTheWholeLineResult) {
  const ColourSelections selections = MakeColourSelections(config_);
  Lines coloured;
  for (const std::string& line : ReadLines(GetParam())) coloured.push_back(ColourLineRule(line, selections));
  const std::string expected = DosText(coloured);
  for (const std::size_t blockSize : {1u, 2u, 3u, 4u, 5u, 7u, 112u, 0u}) {
    ColourStream pass(config_);
    EXPECT_EQ(StreamThrough(GetParam(), pass, blockSize), expected) << "blocks of " << blockSize;
  }
}

// The chained rules of a pcb run give what the colour pass gave over the
// separator pass's whole output, whatever the blocks (a 100 000-byte line
// passes the chain's own buffer).
TEST_P(StreamedPass, ChainedRulesInAnyBlocksWriteWhatOnePassAfterTheOtherWrites) {
  SeparatorStream separatorOnly(config_, LayoutChoice::Auto, SeparatorWork::Mark, true);
  const std::string separated = StreamThrough(GetParam(), separatorOnly, 0);
  ColourStream colourOnly(config_);
  const std::string expected = StreamThrough(separated, colourOnly, 0);
  for (const std::optional<char> passThrough : {std::optional<char>(), std::optional<char>('@')}) {
    for (const std::size_t blockSize : {1u, 2u, 3u, 5u, 17u, 113u, 0u}) {
      SeparatorStream separator(config_, LayoutChoice::Auto, SeparatorWork::Mark, true);
      ColourStream colours(config_);
      ChainedRules both(separator, colours, passThrough);
      EXPECT_EQ(StreamThrough(GetParam(), both, blockSize), expected)
          << "blocks of " << blockSize << (passThrough ? ", lines without @ passed through" : "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, StreamedPass, testing::ValuesIn([] {
                           std::vector<std::string> lists = Lists;
                           lists.push_back("\xDA box\r\n" + std::string(100'000, '@') + "X0C\r\nafter @X0E\r\n");
                           // Many lines without a code around a few with one, past the chain's buffer.
                           std::string plain;
                           for (int n = 0; n < 3000; ++n) {
                             plain += n % 700 == 0 ? "FILE.ZIP     [01]  @X0Ecode @X0\r\n" : "\x08text line\r\n";
                           }
                           lists.push_back(plain + "@X");
                           return lists;
                         }()));

// What the meter sees: the bytes of each line as read, however many pieces
// it came in, and one step per line.
class RecordingProgress final : public PassProgress {
 public:
  void BeforeRead() override { ++Reads; }
  void Read(std::size_t bytes) override { Current += bytes; }
  void LineDone() override {
    Lengths.push_back(Current);
    Current = 0;
  }
  int Reads = 0;
  std::size_t Current = 0;
  std::vector<std::size_t> Lengths;
};

TEST(LineRuleTest, ProgressCountsWholeLinesAndLooksBeforeEveryRead) {
  MemoryBlocks blocks("abcdefg\r\nxy\n\nz", 3);
  LineReader reader(blocks);
  std::string written;
  StringSink out(written);
  SeparatorStream pass(ConfigRecord{}, LayoutChoice::Counter);
  RecordingProgress progress;
  EXPECT_TRUE(StreamLines(reader, pass, out, progress).Ok());
  EXPECT_EQ(progress.Lengths, (std::vector<std::size_t>{7, 2, 0, 1}));
  EXPECT_EQ(progress.Reads, 7);  // abc, def, g, xy, the empty line, z, the end of the file
  EXPECT_EQ(written,
            "\x08"
            "abcdefg\r\n\x08xy\r\n\x08\r\n\x08z\r\n");
}

}  // namespace
}  // namespace quill

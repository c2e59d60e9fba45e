#include "convert/engine/InMemoryConversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "convert/ConversionTestSupport.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;

struct InMemoryCase {
  const char* Name;
  fs::path Source;  // a corpus list, or empty for MixedEndsList
  bool PcbMode;
};

void PrintTo(const InMemoryCase& c, std::ostream* os) { *os << c.Name; }

constexpr std::string_view MixedEndsList =
    "Header @X0E\r\n"
    "OLD.ZIP      [ 3]  Old file @X0c\r\n"
    "\t\t  tab-indented description\n"
    "NEW.ZIP      [ 0]  New upload\n"
    "                               | piped\n"
    "x[old separator\r"
    "\x1A"
    "after the end";

class InMemoryConversionTest : public ConversionTest, public testing::WithParamInterface<InMemoryCase> {
 protected:
  void SetUp() override {
    config.SetSeparatorCode("35");
    config.SetSeparatorText("\xC4\xC4\xC4 quill \xC4\xC4\xC4");
    for (int n = 1; n <= ConfigRecord::PcbColours; ++n) config.AnsiMap(n) = static_cast<std::uint8_t>(n % 8);
  }
};

// The real run over the same bytes is the reference: files, reader,
// copy back and all.
TEST_P(InMemoryConversionTest, GivesTheBytesOfARealRun) {
  const InMemoryCase& c = GetParam();
  if (!c.Source.empty() && !fs::exists(c.Source)) GTEST_SKIP() << "no corpus list " << c.Source;
  const std::string original = c.Source.empty() ? std::string(MixedEndsList) : ReadFile(c.Source);
  WriteFile(List(), original);
  // With the layout each list shows, as a run without options takes it.
  const ConversionRequest request{.Rules = test::MarkRules(c.PcbMode)};
  ASSERT_TRUE(RunConversion(console, config, request, paths, area));
  const std::string converted = ListBytes();
  EXPECT_EQ(ConvertListInMemory(original, config, request.Rules), converted);
  // And over its own output, as a second run sees it.
  ASSERT_TRUE(RunConversion(console, config, request, paths, area));
  EXPECT_EQ(ConvertListInMemory(converted, config, request.Rules), ListBytes());
}

// The lists are the repository's own; the PCBoard screens carry no licence
// to copy and stay in the shared corpus.
const fs::path TestData = fs::path(QUILL_SOURCE_DIR) / "tests" / "data";
const fs::path Corpus = QUILL_CORPUS_DIR;

INSTANTIATE_TEST_SUITE_P(
    Lists, InMemoryConversionTest,
    testing::Values(InMemoryCase{"MixedEndsPlain", {}, false}, InMemoryCase{"MixedEndsPcb", {}, true},
                    InMemoryCase{"TabIndentedListPlain",
                                 TestData / "files_bbs/files_bbs-gus_archive-toastednet_org.bbs", false},
                    InMemoryCase{"LfOnlyListPcb", TestData / "files_bbs/files_bbs-aminet_cd_10-1996.bbs", true},
                    InMemoryCase{"PcbScreenPcb", Corpus / "pcb/blade.pcb", true}),
    [](const testing::TestParamInfo<InMemoryCase>& info) { return std::string(info.param.Name); });

// The corner cases of line ends, end marks and codes cut short, each
// against what a real run leaves in the list.
TEST_F(ConversionTest, InMemoryConversionGivesWhatARunWritesForLineEndCases) {
  using namespace std::string_literals;
  config.SetSeparatorCode("36");
  config.SetSeparatorText("--== @X0Eseparator ==--");
  for (int n = 1; n <= ConfigRecord::PcbColours; ++n) config.AnsiMap(n) = static_cast<std::uint8_t>(n % 8);
  const std::string lists[] = {
      ""s,
      "\r\n"s,
      "FILE.ZIP  [0] text\r\n  more\r\n\r\n"s,
      "FILE.ZIP  [0] text\r\n  more"s,
      "A.ZIP x\nB.ZIP y\n  +cont\n"s,
      "A.ZIP x\rB.ZIP y\r\r\nC.ZIP\n z\r"s,
      "A.ZIP x\r\n\x1a"
      "B.ZIP never\r\n"s,
      "\x1a"s,
      "@X0Fcolour @X1 @X0c@X\r\n\x08marked\r\n+\xff"
      "cont\r\n"s,
      std::string(600, 'L') + "\r\n" + std::string(300, '@') + "X0A\r\n",
  };
  for (const std::string& list : lists) {
    for (const bool pcb : {false, true}) {
      SCOPED_TRACE(testing::PrintToString(list) + (pcb ? " (pcb)" : " (plain)"));
      WriteFile(List(), list);
      ASSERT_EQ(Run(pcb), 0);
      EXPECT_EQ(ConvertListInMemory(list, config, Request(pcb).Rules), ListBytes());
    }
  }
}

}  // namespace
}  // namespace quill::test

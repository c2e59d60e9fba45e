#include "convert/InMemoryConversion.h"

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
    "\x1A" "after the end";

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
  ASSERT_EQ(Run(c.PcbMode), 0);
  const std::string converted = ListBytes();
  EXPECT_EQ(ConvertListInMemory(original, config, c.PcbMode), converted);
  // And over its own output, as a second run sees it.
  ASSERT_EQ(Run(c.PcbMode), 0);
  EXPECT_EQ(ConvertListInMemory(converted, config, c.PcbMode), ListBytes());
}

const fs::path Corpus = QUILL_CORPUS_DIR;

INSTANTIATE_TEST_SUITE_P(
    Lists, InMemoryConversionTest,
    testing::Values(InMemoryCase{"MixedEndsPlain", {}, false}, InMemoryCase{"MixedEndsPcb", {}, true},
                    InMemoryCase{"TabIndentedListPlain", Corpus / "files_bbs/files_bbs-gus_archive-toastednet_org.bbs", false},
                    InMemoryCase{"LfOnlyListPcb", Corpus / "files_bbs/files_bbs-aminet_cd_10-1996.bbs", true},
                    InMemoryCase{"PcbScreenPcb", Corpus / "pcb/blade.pcb", true}),
    [](const testing::TestParamInfo<InMemoryCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace quill::test

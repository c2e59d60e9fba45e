#include "convert/InMemoryConversion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "convert/ConversionTestSupport.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The conversion in memory must give the bytes a real run leaves in the
// list, for the real lists and screens and for the line-end corner cases.
class InMemoryConversionTest : public test::ConversionTest {
 protected:
  void SetUp() override {
    config.SetSeparatorCode("36");
    config.SetSeparatorText("--== @X0Eseparator ==--");
    for (int n = 1; n <= ConfigRecord::PcbColours; ++n) config.AnsiMap(n) = static_cast<std::uint8_t>(n % 8);
  }
  void ExpectSameAsARun(const std::string& list, const std::string& name) {
    for (const bool pcb : {false, true}) {
      SCOPED_TRACE(name + (pcb ? " (pcb)" : " (plain)"));
      test::WriteFile(List(), list);
      ASSERT_EQ(Run(pcb), 0);
      EXPECT_EQ(ConvertListInMemory(list, config, pcb), ListBytes());
    }
  }
};

TEST_F(InMemoryConversionTest, GivesWhatARunWritesForLineEndCases) {
  const std::vector<std::string> lists = {
      ""s,
      "\r\n"s,
      "FILE.ZIP  [0] text\r\n  more\r\n\r\n"s,
      "FILE.ZIP  [0] text\r\n  more"s,
      "A.ZIP x\nB.ZIP y\n  +cont\n"s,
      "A.ZIP x\rB.ZIP y\r\r\nC.ZIP\n z\r"s,
      "A.ZIP x\r\n\x1a" "B.ZIP never\r\n"s,
      "\x1a"s,
      "@X0Fcolour @X1 @X0c@X\r\n\x08marked\r\n+\xff" "cont\r\n"s,
      std::string(600, 'L') + "\r\n" + std::string(300, '@') + "X0A\r\n",
  };
  for (std::size_t index = 0; index < lists.size(); ++index) ExpectSameAsARun(lists[index], "case " + std::to_string(index));
}

TEST_F(InMemoryConversionTest, GivesWhatARunWritesForTheRealListsAndScreens) {
  int compared = 0;
  for (const char* folder : {"files_bbs", "pcb"}) {
    const fs::path directory = fs::path(QUILL_CORPUS_DIR) / folder;
    if (!fs::is_directory(directory)) continue;
    for (const auto& entry : fs::directory_iterator(directory)) {
      ExpectSameAsARun(test::ReadFile(entry.path()), entry.path().filename().string());
      ++compared;
    }
  }
  if (compared == 0) GTEST_SKIP() << "no corpus at " << QUILL_CORPUS_DIR;
}

}  // namespace
}  // namespace quill

#include "convert/AreaList.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace quill {
namespace {

// "ü": FCh in the ANSI code page of Western Europe (1252), 81h in the
// console's (437, 850); C3h BCh in UTF-8, which is read as UTF-8 from
// anywhere.
TEST(WindowsAreaLinesTest, BytesThatAreNoUtf8AreReadInTheCodePageOfWhereTheyCameFrom) {
  const std::filesystem::path expected(L"C:\\BBS\\\u00FCbersicht");
  EXPECT_EQ(ReadAreaLines("C:\\BBS\\\xC3\xBC"
                          "bersicht\r\n",
                          NameBytesFrom::File),
            std::vector<std::filesystem::path>{expected});
  EXPECT_EQ(ReadAreaLines("C:\\BBS\\\xC3\xBC"
                          "bersicht\r\n",
                          NameBytesFrom::Console),
            std::vector<std::filesystem::path>{expected});
  UINT console = ::GetConsoleCP();
  if (console == 0) console = ::GetOEMCP();
  if (::GetACP() != 1252 || (console != 437 && console != 850)) {
    GTEST_SKIP() << "code pages " << ::GetACP() << " and " << console << ", not 1252 and 437 or 850";
  }
  EXPECT_EQ(ReadAreaLines("C:\\BBS\\\xFC"
                          "bersicht\r\n",
                          NameBytesFrom::File),
            std::vector<std::filesystem::path>{expected});
  EXPECT_EQ(ReadAreaLines("C:\\BBS\\\x81"
                          "bersicht\r\n",
                          NameBytesFrom::Console),
            std::vector<std::filesystem::path>{expected});
  // The same byte read where it did not come from is another letter.
  EXPECT_NE(ReadAreaLines("C:\\BBS\\\x81"
                          "bersicht\r\n",
                          NameBytesFrom::File),
            std::vector<std::filesystem::path>{expected});
  // A title is read in the same code page as its path.
  const std::vector<TitledAreaLine> titled = ReadTitledAreaLines(
      "C:\\BBS\\\x81\t\x81"
      "bersicht\r\n",
      NameBytesFrom::Console);
  ASSERT_EQ(titled.size(), 1u);
  EXPECT_EQ(titled[0].Path, std::filesystem::path(L"C:\\BBS\\\u00FC"));
  EXPECT_EQ(titled[0].Title,
            "\xC3\xBC"
            "bersicht");
}

}  // namespace
}  // namespace quill

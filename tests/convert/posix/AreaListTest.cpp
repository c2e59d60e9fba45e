#include "convert/AreaList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/FileContent.h"
#include "support/ScratchDirectory.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test_support::WriteFile;

class AreaListTest : public ::testing::Test {
 protected:
  AreaListTest() {
    for (const char* area : {"games", "utils", "empty", "pcboard"}) fs::create_directory(board / area);
    WriteFile(board / "games" / "FILES.BBS", "DOOM.ZIP     [00] Doom\r\n");
    WriteFile(board / "utils" / "Files.Bbs", "PKZ204G.EXE  [12] PKZIP\r\n");
    WriteFile(board / "pcboard" / "DIR10", "PCB.ZIP      [01] a PCBoard list\r\n");
    std::string zip("PK\x03\x04", 4);
    zip += std::string(10, '\0');
    WriteFile(board / "games" / "DOOM.ZIP", zip);
    // A NUL past the first 64 KB does not make a list binary.
    WriteFile(board / "late.txt", std::string(TextCheckLength, 'x') + '\0');
  }

  std::vector<std::string> Named(const AreaCheck& check) {
    std::vector<std::string> named;
    for (const Area& area : check.Areas) {
      named.push_back(fs::relative(area.Named, board).generic_string() + "=" +
                      (area.List ? area.List->filename().string() : "-"));
    }
    return named;
  }

  test_support::ScratchDirectory scratch;
  const fs::path board = scratch.Path();
};

TEST_F(AreaListTest, DirectoriesAndListFilesInTheOrderNamedEachListOnce) {
  fs::create_symlink(board / "games" / "FILES.BBS", board / "games-link.bbs");
  const AreaCheck check = CheckAreas({board / "games", board / "utils", board / "empty", board / "pcboard" / "DIR10",
                                      board / "games" / "FILES.BBS", board / "games-link.bbs", board / "late.txt"});
  EXPECT_EQ(check.Refusal, "");
  EXPECT_EQ(Named(check), (std::vector<std::string>{"games=FILES.BBS", "utils=Files.Bbs", "empty=-",
                                                    "pcboard/DIR10=DIR10", "late.txt=late.txt"}));
}

TEST_F(AreaListTest, ANameThatIsNoAreaStopsTheWholeRun) {
  struct Case {
    fs::path Name;
    std::string Refusal;
  };
  const Case cases[] = {
      {board / "gmaes", "no such area: " + (board / "gmaes").string()},
      {board / "games" / "DOOM.ZIP",
       "not a text list: " + (board / "games" / "DOOM.ZIP").string() + " (it holds a NUL byte in its first 64 KB)"},
      {"/dev/null", "not a directory or a list file: /dev/null"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const AreaCheck check = CheckAreas({board / "games", c.Name, board / "utils"});
    EXPECT_EQ(check.Refusal, c.Refusal);
  }
}

TEST_F(AreaListTest, NoNameIsTheCurrentDirectoryWithItsNameKeptBare) {
  const fs::path before = fs::current_path();
  fs::current_path(board / "games");
  const AreaCheck check = CheckAreas({});
  fs::current_path(before);
  ASSERT_EQ(check.Areas.size(), 1u);
  EXPECT_EQ(check.Areas[0].Named, fs::path());
  EXPECT_EQ(check.Areas[0].List, fs::path("FILES.BBS"));
}

TEST(AreaLinesTest, OnePathALineWithoutBlanksAndComments) {
  EXPECT_EQ(ReadAreaLines("/bbs/a\n\n# old areas\n  \n/bbs/b c\r\n/bbs/#c\n/bbs/d"),
            (std::vector<fs::path>{"/bbs/a", "/bbs/b c", "/bbs/#c", "/bbs/d"}));
  EXPECT_TRUE(ReadAreaLines("").empty());
  EXPECT_TRUE(ReadAreaLines("\r\n#x\n").empty());
}

// One areas file for the conversion and the site: a title after a TAB.
TEST(AreaLinesTest, ATitleAfterATabIsTheAreasAndNoPartOfItsPath) {
  struct Case {
    const char* Line;
    const char* Path;
    const char* Title;
  };
  const Case cases[] = {
      {"/bbs/files/games\tGames and Demos", "/bbs/files/games", "Games and Demos"},
      {"/bbs/a b  \t  Title \t with a tab  \r", "/bbs/a b", "Title \t with a tab"},
      {"/bbs/plain", "/bbs/plain", ""},
      {"/bbs/empty\t", "/bbs/empty", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    const std::vector<TitledAreaLine> titled = ReadTitledAreaLines(c.Line);
    ASSERT_EQ(titled.size(), 1u);
    EXPECT_EQ(titled[0].Path, fs::path(c.Path));
    EXPECT_EQ(titled[0].Title, c.Title);
    EXPECT_EQ(ReadAreaLines(c.Line), std::vector<fs::path>{c.Path});
  }
  // A title with no path names no area, not the current directory.
  EXPECT_TRUE(ReadTitledAreaLines("\tTitle only\n").empty());
}

}  // namespace
}  // namespace quill

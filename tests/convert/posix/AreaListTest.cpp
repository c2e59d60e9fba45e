#include "convert/AreaList.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/FileContent.h"
#include "support/ScratchDirectory.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using test_support::WriteFile;

class AreaListTest : public ::testing::Test {
 protected:
  AreaListTest() {
    for (const char* area : {"games", "utils", "empty", "pcboard"}) fs::create_directory(board / area);
    WriteFile(board / "games" / "FILES.BBS", "DOOM.ZIP     [00] Doom\r\n");
    // The mixed-case name must be found just as FILES.BBS is.
    WriteFile(board / "utils" / "Files.Bbs", "PKZ204G.EXE  [12] PKZIP\r\n");
    WriteFile(board / "pcboard" / "DIR10", "PCB.ZIP      [01] a PCBoard list\r\n");
    // The explicit length makes a string of exactly these four bytes; the ten NULs added next lie
    // well within the first 64 KB, so this file counts as binary.
    std::string zip("PK\x03\x04", 4);
    zip += std::string(10, '\0');
    WriteFile(board / "games" / "DOOM.ZIP", zip);
    // A NUL past the first 64 KB does not make a list binary.
    WriteFile(board / "late.txt", std::string(TextCheckLength, 'x') + '\0');
  }

  // A SAUCE record as drawing programs append it, after a Ctrl-Z; with
  // comment lines, their block before it.
  static std::string Sauce(int comments) {
    std::string tail = "\x1A";
    if (comments > 0) tail += "COMNT" + std::string(64 * static_cast<std::size_t>(comments), ' ');
    std::string record = "SAUCE00" + std::string(35, 'T');
    record.resize(128, '\0');
    record[104] = static_cast<char>(comments);
    return tail + record;
  }

  // Gives each area as "name=list file", relative to the board so that the scratch path drops out,
  // with "-" where the directory has no list.
  std::vector<std::string> Named(const AreaCheck& check) {
    std::vector<std::string> named;
    for (const Area& area : check.Areas) {
      named.push_back(fs::relative(area.Named, board).generic_string() + "=" +
                      (area.List ? area.List->filename().string() : "-"));
    }
    return named;
  }

  // Must stay declared before board, which is initialised from its path.
  test_support::ScratchDirectory scratch;
  const fs::path board = scratch.Path();
};

TEST_F(AreaListTest, DirectoriesAndListFilesInTheOrderNamedEachListOnce) {
  fs::create_symlink(board / "games" / "FILES.BBS", board / "games-link.bbs");
  // Seven names give five areas: games/FILES.BBS and the link to it lead to the list that games
  // already brought in, while the directory without a list keeps its place.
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
  const std::string png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);
  WriteFile(board / "logo.png", png);
  // NULs outside the record: a SAUCE record at the end does not make a picture text.
  WriteFile(board / "picture.bin", png + Sauce(0));
  // A record that does not end the file, or has no Ctrl-Z before it.
  WriteFile(board / "inside.bbs", "X.ZIP\r\n" + Sauce(0) + "more\r\n");
  WriteFile(board / "bare.bbs", "X.ZIP\r\n" + Sauce(0).substr(1));
  const std::string dir = board.string();
  const std::string notText = " (it holds a NUL byte in its first 64 KB)";
  const Case cases[] = {
      {board / "gmaes", "no such area: " + (board / "gmaes").string()},
      {board / "logo.png", "not a text list: " + dir + "/logo.png" + notText},
      {board / "picture.bin", "not a text list: " + dir + "/picture.bin" + notText},
      {board / "inside.bbs", "not a text list: " + dir + "/inside.bbs" + notText},
      {board / "bare.bbs", "not a text list: " + dir + "/bare.bbs" + notText},
      // The system would stop reading the name at the NUL, at an area that is there.
      {fs::path(dir + "/games\0/etc"s), "no such area: " + dir + "/games\\000/etc"},
      // Bytes no terminal shows as they are: a byte-order mark, and what is no UTF-8.
      {fs::path("\xEF\xBB\xBF" + dir), "no such area: \\357\\273\\277" + dir},
      {board / "caf\xE9", "no such area: " + dir + "/caf\\351"},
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

TEST_F(AreaListTest, ASauceRecordEndingANamedListIsNoBinary) {
  struct Case {
    const char* Name;
    std::string Bytes;
  };
  const std::string list = "DOOM.ZIP     [00] Doom\r\n";
  const Case cases[] = {
      {"record", list + Sauce(0)},
      {"comments", list + Sauce(3)},
      // A comment count without its block: the record alone, after the Ctrl-Z.
      {"count without block", list + "\x1A" + Sauce(2).substr(1 + 5 + 128)},
      // The tail reaches into the first 64 KB from a file a little longer.
      {"across 64 KB", std::string(TextCheckLength - 60, 'x') + "\r\n" + Sauce(1)},
      {"past 64 KB", std::string(TextCheckLength + 20'000, 'x') + Sauce(255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteFile(board / "sauce.bbs", c.Bytes);
    const AreaCheck check = CheckAreas({board / "sauce.bbs"});
    EXPECT_EQ(check.Refusal, "");
    EXPECT_EQ(Named(check), std::vector<std::string>{"sauce.bbs=sauce.bbs"});
  }
}

// Something else under the list's name fails that area, and only that one;
// a list under another spelling wins, and a dangling link is no list.
TEST_F(AreaListTest, AListNameThatIsNoRegularFileIsKeptForItsRunToFail) {
  fs::create_directory(board / "dir");
  fs::create_directory(board / "dir" / "FILES.BBS");
  fs::create_directory(board / "fifo");
  ASSERT_EQ(::mkfifo((board / "fifo" / "files.bbs").c_str(), 0644), 0);
  fs::create_directory(board / "device");
  fs::create_symlink("/dev/null", board / "device" / "Files.Bbs");
  fs::create_directory(board / "dangling");
  fs::create_symlink("gone", board / "dangling" / "FILES.BBS");
  fs::create_directory(board / "spelled");
  fs::create_directory(board / "spelled" / "FILES.BBS");
  WriteFile(board / "spelled" / "files.BBS", "x\r\n");
  const AreaCheck check = CheckAreas(
      {board / "dir", board / "fifo", board / "device", board / "dangling", board / "spelled", board / "games"});
  EXPECT_EQ(check.Refusal, "");
  EXPECT_EQ(Named(check), (std::vector<std::string>{"dir=-", "fifo=-", "device=-", "dangling=-", "spelled=files.BBS",
                                                    "games=FILES.BBS"}));
  std::vector<std::string> notRegular;
  for (const Area& area : check.Areas) {
    notRegular.push_back(area.NotRegular ? area.NotRegular->lexically_relative(board).string() : "-");
  }
  EXPECT_EQ(notRegular,
            (std::vector<std::string>{"dir/FILES.BBS", "fifo/files.bbs", "device/Files.Bbs", "-", "-", "-"}));
}

TEST_F(AreaListTest, NoNameIsTheCurrentDirectoryWithItsNameKeptBare) {
  const fs::path before = fs::current_path();
  fs::current_path(board / "games");
  const AreaCheck check = CheckAreas({});
  // The current directory belongs to the whole process, so it is put back before the first ASSERT,
  // which could leave the test early.
  fs::current_path(before);
  ASSERT_EQ(check.Areas.size(), 1u);
  EXPECT_EQ(check.Areas[0].Named, fs::path());
  EXPECT_EQ(check.Areas[0].List, fs::path("FILES.BBS"));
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
      // The line's blanks go first: a line that starts with its TAB is a path.
      {"\tTitle only", "Title only", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Line);
    const std::vector<TitledAreaLine> titled = ReadTitledAreaLines(c.Line, NameBytesFrom::File);
    ASSERT_EQ(titled.size(), 1u);
    EXPECT_EQ(titled[0].Path, fs::path(c.Path));
    EXPECT_EQ(titled[0].Title, c.Title);
    EXPECT_EQ(ReadAreaLines(c.Line, NameBytesFrom::File), std::vector<fs::path>{c.Path});
  }
}

}  // namespace
}  // namespace quill

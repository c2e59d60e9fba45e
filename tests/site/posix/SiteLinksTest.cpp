// Links in the site's folder are not followed: a page's name made a link
// to a file elsewhere gets no write through it, and a folder of the site
// made a link is not written into.

#include <gtest/gtest.h>

#include "site/SiteRun.h"
#include "site/SiteRunTestSupport.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test_support::SiteBoard;

TEST(SiteLinksTest, APageMadeALinkIsNotWrittenThrough) {
  SiteBoard board;
  const SiteArea games = board.Folder("games", "doom.zip Doom\n");
  ASSERT_EQ(RunSite(board.Request(), {games}).ExitCode, 0);
  test_support::WriteFile(board.scratch / "victim", "keep me\n");
  fs::remove(board.scratch / "site/areas/games.html");
  fs::create_symlink(board.scratch / "victim", board.scratch / "site/areas/games.html");
  test_support::WriteFile(*games.List, "doom.zip Doom, changed\n");

  const SiteReport report = RunSite(board.Request(), {games});
  EXPECT_EQ(report.ExitCode, 1);
  EXPECT_TRUE(test_support::Said(report, "A symbolic link, not followed")) << testing::PrintToString(report.Warnings);
  EXPECT_EQ(test_support::ReadFile(board.scratch / "victim"), "keep me\n");
  EXPECT_TRUE(fs::is_symlink(board.scratch / "site/areas/games.html"));
}

TEST(SiteLinksTest, AFolderOfTheSiteMadeALinkIsNotWrittenInto) {
  SiteBoard board;
  const SiteArea games = board.Folder("games", "doom.zip Doom\n");
  ASSERT_EQ(RunSite(board.Request(), {games}).ExitCode, 0);
  fs::create_directories(board.scratch / "elsewhere");
  fs::remove_all(board.scratch / "site/areas");
  fs::create_directory_symlink(board.scratch / "elsewhere", board.scratch / "site/areas");
  const SiteReport report = RunSite(board.Request(), {games});
  EXPECT_EQ(report.ExitCode, 1);
  EXPECT_TRUE(fs::is_empty(board.scratch / "elsewhere"));
}

// A page no longer part of the site that is a link now: the link is left,
// and so is what it points at.
TEST(SiteLinksTest, AnOldPageMadeALinkIsNotRemoved) {
  SiteBoard board;
  const SiteArea games = board.Folder("games", "doom.zip Doom\n");
  const SiteArea utils = board.Folder("utils", "pkzip.exe Zip\n");
  ASSERT_EQ(RunSite(board.Request(), {games, utils}).ExitCode, 0);
  test_support::WriteFile(board.scratch / "victim", "keep me\n");
  fs::remove(board.scratch / "site/areas/utils.html");
  fs::create_symlink(board.scratch / "victim", board.scratch / "site/areas/utils.html");
  EXPECT_EQ(RunSite(board.Request(), {games}).ExitCode, 0);
  EXPECT_TRUE(fs::is_symlink(board.scratch / "site/areas/utils.html"));
  EXPECT_EQ(test_support::ReadFile(board.scratch / "victim"), "keep me\n");
}

// The folder named may itself be a link, as a web server's root often is.
TEST(SiteLinksTest, TheFolderNamedMayBeALink) {
  SiteBoard board;
  fs::create_directories(board.scratch / "www");
  fs::create_directory_symlink(board.scratch / "www", board.scratch / "site");
  EXPECT_EQ(RunSite(board.Request(), {board.Folder("games", "doom.zip Doom\n")}).ExitCode, 0);
  EXPECT_TRUE(fs::exists(board.scratch / "www/index.html"));
}

}  // namespace
}  // namespace quill

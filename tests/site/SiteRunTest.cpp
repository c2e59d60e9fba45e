/*
 * Builds whole sites in a scratch directory and checks the files, the report and what a second run
 * does with the first one's output. Each test makes a board, writes lists into its folders and
 * hands the resulting areas to RunSite. The .quill-site file carries what one run made over to the
 * next. To see what a rerun wrote, the tests set all site files to one old time and then look for
 * those that have moved on. The exit code is 0 for success, 1 when a list could not be read and 2
 * when the output folder was refused.
 */
#include "site/SiteRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "site/SiteRunTestSupport.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test_support::SiteBoard;

// The index's areas as "title|page|entries".
std::vector<std::string> IndexRows(const std::string& index) {
  // The pattern stops after the files cell, because the date further on depends on when the test
  // wrote its list. The link comes before the title in the row, so the groups are put together in
  // another order below.
  const std::regex row(
      "<tr><td class=\"t\"><a href=\"([^\"]*)\">([^<]*)</a></td><td class=\"n\" data-label=\"files\">"
      "([^<]*)</td>");
  std::vector<std::string> rows;
  for (auto found = std::sregex_iterator(index.begin(), index.end(), row); found != std::sregex_iterator(); ++found) {
    rows.push_back((*found)[2].str() + "|" + (*found)[1].str() + "|" + (*found)[3].str());
  }
  return rows;
}

// In whole seconds, which every file system keeps as they are (Windows
// keeps 100 ns, not the clock's nanoseconds).
const fs::file_time_type LongAgo =
    std::chrono::time_point_cast<std::chrono::seconds>(fs::file_time_type::clock::now() - std::chrono::hours(24 * 365));

// The site's files whose time is no longer LongAgo: those a run wrote.
std::vector<std::string> Rewritten(const SiteBoard& board) {
  std::vector<std::string> written;
  for (const std::string& file : board.Files()) {
    // This shows writes, not changes: a file written again with the same bytes also gets a new
    // time and is listed.
    if (fs::last_write_time(board.scratch / "site" / file) != LongAgo) written.push_back(file);
  }
  return written;
}

// Call this after the run that sets the site up and before the run under test. It includes
// .quill-site, which Files() lists too.
void MakeOld(const SiteBoard& board) {
  for (const std::string& file : board.Files()) fs::last_write_time(board.scratch / "site" / file, LongAgo);
}

TEST(SiteRunTest, APagePerAreaAndAnIndexOfThemInTheOrderNamed) {
  SiteBoard board;
  // The third area has a folder but no list, and the last one's name reduces to the same page name
  // as the first.
  const std::vector<SiteArea> areas = {
      board.Folder("games", "doom.zip  Doom\nquake.zip Quake\n", "Games & Demos"),
      board.Folder("utils", "pkzip.exe Zip\n"),
      {board.scratch / "board" / "empty", std::nullopt, "Nothing"},
      board.Folder("Games!", "a.zip\n"),
  };
  fs::create_directories(board.scratch / "board" / "empty");
  const SiteReport report = RunSite(board.Request(), areas);
  // An area without a list only gives a warning and is left out of the index; it does not change
  // the exit code.
  EXPECT_EQ(report.ExitCode, 0);
  ASSERT_EQ(report.Warnings.size(), 2u);
  EXPECT_NE(report.Warnings[0].find("no list in"), std::string::npos) << report.Warnings[0];
  EXPECT_NE(report.Warnings[1].find("no VGA font at"), std::string::npos) << report.Warnings[1];
  // The seven files are three area pages, index.html, search-index.js, search.js and site.css. The
  // .quill-site file is the eighth on disk but is not counted.
  EXPECT_EQ(report.Summary, (board.scratch / "site").string() + ": 3 areas, 7 files written, 0 unchanged, 0 removed");
  EXPECT_EQ(board.Files(),
            (std::vector<std::string>{".quill-site", "areas/games-2.html", "areas/games.html", "areas/utils.html",
                                      "index.html", "search-index.js", "search.js", "site.css"}));
  // The page name comes from the folder and not from the title, so Games & Demos is at games.html.
  // Without a title the folder's name is shown. Games! is named last, so it is the one that gets
  // the number.
  EXPECT_EQ(IndexRows(board.Read("index.html")),
            (std::vector<std::string>{"Games &amp; Demos|areas/games.html|2", "utils|areas/utils.html|1",
                                      "Games!|areas/games-2.html|1"}));
  const std::string page = board.Read("areas/games.html");
  EXPECT_NE(page.find("<title>Games &amp; Demos - File areas</title>"), std::string::npos);
  EXPECT_NE(page.find("<span class=\"e\" id=\"quake.zip\">"), std::string::npos);
  const std::string search = board.Read("search-index.js");
  EXPECT_NE(search.find("[\"Games \\u0026 Demos\",\"areas/games.html\",[\n[\"doom.zip\",\"doom.zip\",\"Doom\"],\n"),
            std::string::npos)
      << search;
  // Without the font the style falls back to the reader's faces.
  EXPECT_EQ(board.Read("site.css").find("@font-face"), std::string::npos);
}

TEST(SiteRunTest, TheFontAndItsLicenceGoWithTheSiteWhereTheSystemHasThem) {
  SiteBoard board;
  // The length is given because the bytes start with a zero, where a plain C string would end.
  test_support::WriteFile(board.scratch / "font.ttf", std::string("\0\1\0\0font", 8));
  test_support::WriteFile(board.scratch / "copyright", "CC BY-SA 4.0\n");
  SiteRequest request = board.Request();
  request.Font = {board.scratch / "font.ttf", board.scratch / "copyright"};
  const SiteReport report = RunSite(request, {board.Folder("games", "a.zip\n")});
  EXPECT_EQ(report.ExitCode, 0);
  // The message is only evaluated when the check fails, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(report.Warnings.empty()) << report.Warnings.front();
  EXPECT_EQ(board.Read("fonts/Px_IBM_VGA8.ttf"), std::string("\0\1\0\0font", 8));
  EXPECT_EQ(board.Read("fonts/copyright"), "CC BY-SA 4.0\n");
  const std::string style = board.Read("site.css");
  EXPECT_NE(style.find("font-family: \"Px IBM VGA8\";\n  src: url(\"fonts/Px_IBM_VGA8.ttf\")"), std::string::npos);
}

TEST(SiteRunTest, ARerunWritesOnlyThePagesOfListsThatChangedAndTheIndex) {
  SiteBoard board;
  std::vector<SiteArea> areas = {board.Folder("games", "doom.zip Doom\n"), board.Folder("utils", "pkzip.exe Zip\n"),
                                 board.Folder("text", "story.txt A story\n")};
  ASSERT_EQ(RunSite(board.Request(), areas).ExitCode, 0);
  MakeOld(board);
  SiteReport again = RunSite(board.Request(), areas);
  EXPECT_EQ(again.Summary, (board.scratch / "site").string() + ": 3 areas, 0 files written, 7 unchanged, 0 removed");
  // The manifest is written on every run, even when nothing else changed, and the summary leaves
  // it out of its count.
  EXPECT_EQ(Rewritten(board), std::vector<std::string>{".quill-site"});

  // The files are made old again because the rerun above gave .quill-site a new time.
  MakeOld(board);
  test_support::WriteFile(areas[1].List.value(), "pkzip.exe Zip\narj.exe Arj\n");
  again = RunSite(board.Request(), areas);
  EXPECT_EQ(again.ExitCode, 0);
  // A changed list reaches three files besides the manifest: its own page, the index with its file
  // count, and the search index. The other pages, the script and the style keep their old time.
  EXPECT_EQ(Rewritten(board),
            (std::vector<std::string>{".quill-site", "areas/utils.html", "index.html", "search-index.js"}));
  EXPECT_NE(board.Read("areas/utils.html").find("id=\"arj.exe\""), std::string::npos);
  EXPECT_NE(board.Read("search-index.js").find("\"arj.exe\""), std::string::npos);
}

TEST(SiteRunTest, AnAreaNoLongerNamedLosesItsPageAndOnlyFilesOfTheSiteGo) {
  SiteBoard board;
  const SiteArea games = board.Folder("games", "doom.zip Doom\n");
  const SiteArea utils = board.Folder("utils", "pkzip.exe Zip\n");
  ASSERT_EQ(RunSite(board.Request(), {games, utils}).ExitCode, 0);
  // Both files are added after the first run, so the folder already has a valid manifest and the
  // next run accepts it. They are not named there, which is what protects them from removal.
  test_support::WriteFile(board.scratch / "site" / "robots.txt", "User-agent: *\n");
  test_support::WriteFile(board.scratch / "site" / "areas" / "mine.html", "the sysop's own\n");

  const SiteReport report = RunSite(board.Request(), {games});
  EXPECT_EQ(report.ExitCode, 0);
  // Written are index.html and search-index.js; unchanged are games.html, search.js and site.css;
  // removed is utils.html.
  EXPECT_EQ(report.Summary, (board.scratch / "site").string() + ": 1 area, 2 files written, 3 unchanged, 1 removed");
  EXPECT_FALSE(board.Has("areas/utils.html"));
  EXPECT_TRUE(board.Has("areas/games.html"));
  EXPECT_EQ(board.Read("robots.txt"), "User-agent: *\n");
  EXPECT_EQ(board.Read("areas/mine.html"), "the sysop's own\n");
  // The removed page has to leave the manifest too, or a later run would still take a file of that
  // name for its own.
  EXPECT_EQ(board.Read(".quill-site").find("utils"), std::string::npos);
  EXPECT_EQ(IndexRows(board.Read("index.html")), std::vector<std::string>{"games|areas/games.html|1"});
}

TEST(SiteRunTest, AFolderThatHoldsFilesNotMadeHereIsRefusedUntouched) {
  SiteBoard board;
  const SiteArea games = board.Folder("games", "doom.zip Doom\n");
  struct Case {
    const char* Name;
    std::function<void(const fs::path& out)> Make;
  };
  // The first two cases have no manifest at all. The last has a valid header but a path outside
  // the site, which makes ParseManifest refuse the whole list, so the folder counts as not made
  // here.
  const Case cases[] = {
      {"a file", [](const fs::path& out) { test_support::WriteFile(out / "index.html", "mine\n"); }},
      {"a hidden folder", [](const fs::path& out) { fs::create_directories(out / ".git"); }},
      {"a list not of ours", [](const fs::path& out) { test_support::WriteFile(out / ".quill-site", "mine\n"); }},
      {"a list naming a file elsewhere",
       [](const fs::path& out) { test_support::WriteFile(out / ".quill-site", "quill site 1\n0 0 ../victim\n"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path out = board.scratch / "site";
    // Each case starts from an empty folder, so what an earlier one left behind cannot cause the
    // refusal.
    fs::remove_all(out);
    fs::create_directories(out);
    c.Make(out);
    const std::vector<std::string> before = board.Files();
    const SiteReport report = RunSite(board.Request(), {games});
    EXPECT_EQ(report.ExitCode, 2);
    ASSERT_EQ(report.Warnings.size(), 1u);
    EXPECT_NE(report.Warnings[0].find("nothing was written"), std::string::npos) << report.Warnings[0];
    EXPECT_EQ(board.Files(), before);
  }
  test_support::WriteFile(board.scratch / "a-file", "x");
  SiteRequest request = board.Request();
  // An output path that is a plain file is refused with the same code as a folder of foreign
  // files.
  request.Out = board.scratch / "a-file";
  EXPECT_EQ(RunSite(request, {games}).ExitCode, 2);
}

TEST(SiteRunTest, AListThatCannotBeReadTonightKeepsItsPage) {
  SiteBoard board;
  SiteArea games = board.Folder("games", "doom.zip Doom\n");
  const SiteArea utils = board.Folder("utils", "pkzip.exe Zip\n");
  ASSERT_EQ(RunSite(board.Request(), {games, utils}).ExitCode, 0);
  const std::string page = board.Read("areas/games.html");
  // The area still names its list, but the file is gone. That is an error with exit code 1, unlike
  // an area that has no list from the start, which only gives a warning.
  fs::remove(*games.List);
  const SiteReport report = RunSite(board.Request(), {games, utils});
  EXPECT_EQ(report.ExitCode, 1);
  EXPECT_TRUE(test_support::Said(report, "Cannot read")) << testing::PrintToString(report.Warnings);
  EXPECT_EQ(board.Read("areas/games.html"), page);
  // The kept page must stay in the manifest. Otherwise the next run would see it as someone else's
  // file and could no longer remove it.
  EXPECT_NE(board.Read(".quill-site").find("areas/games.html"), std::string::npos);
  // The page remains on disk, but the index links only the areas read in this run.
  EXPECT_EQ(IndexRows(board.Read("index.html")), std::vector<std::string>{"utils|areas/utils.html|1"});
}

TEST(SiteRunTest, ManyAreasAtOnceMakeTheSameSiteAsOneAtATime) {
  SiteBoard one;
  SiteBoard many;
  std::vector<SiteArea> areasOne;
  std::vector<SiteArea> areasMany;
  for (int area = 0; area < 40; ++area) {
    std::string list;
    // Area n gets n + 1 files, so the lists differ in length and parallel jobs may finish in
    // another order than they started.
    for (int file = 0; file <= area; ++file) {
      // Appended piece by piece: g++ 12 -O2 warns of a bogus overlap in "f" + std::string.
      list += 'f';
      list += std::to_string(file) + ".zip file " + std::to_string(area) + "\n";
    }
    areasOne.push_back(one.Folder("area" + std::to_string(area), list));
    areasMany.push_back(many.Folder("area" + std::to_string(area), list));
  }
  SiteRequest request = many.Request();
  request.Jobs = 8;
  ASSERT_EQ(RunSite(one.Request(), areasOne).ExitCode, 0);
  ASSERT_EQ(RunSite(request, areasMany).ExitCode, 0);
  // The loop below reads each file from both sites, so it needs the same names in both.
  ASSERT_EQ(one.Files(), many.Files());
  for (const std::string& file : one.Files()) {
    // This includes .quill-site and both index files, so neither the order in which jobs finish
    // nor the scratch path may show in them.
    EXPECT_EQ(one.Read(file), many.Read(file)) << file;
  }
}

TEST(SiteRunTest, TheListsAreReadNeverWritten) {
  SiteBoard board;
  // The CR LF and the closing Ctrl-Z are bytes that a careless rewrite of the list would lose or
  // change.
  const SiteArea games = board.Folder("games", "doom.zip Doom\r\n\x1a");
  // With an old time on the list, even a write of the same bytes would show.
  fs::last_write_time(*games.List, LongAgo);
  ASSERT_EQ(RunSite(board.Request(), {games}).ExitCode, 0);
  EXPECT_EQ(test_support::ReadFile(*games.List), "doom.zip Doom\r\n\x1a");
  EXPECT_EQ(fs::last_write_time(*games.List), LongAgo);
  EXPECT_EQ(fs::directory_iterator(board.scratch / "board" / "games") != fs::directory_iterator(), true);
  // The list is the only thing in its folder, so the run left no temporary or lock file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(board.scratch / "board" / "games"), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace quill

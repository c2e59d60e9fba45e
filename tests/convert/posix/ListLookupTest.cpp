/*
 * Runs a whole conversion over an area directory and checks which file in it is taken as the list,
 * and what happens when there is none. One table sets up spellings of the list's name side by side
 * and expects one of them to be rewritten. The other puts nothing usable there and expects an
 * untouched directory, an exit code and the not-found screen. Each test prepares the area first,
 * calls Run once and then compares bytes, directory entries or screen cells.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "convert/ConversionTestSupport.h"
#include "convert/engine/ListFile.h"
#include "screen/ScreenDump.h"
#include "support/HeadlessFrontend.h"
#include "support/RowAttrs.h"
#include "toolkit/Banner.h"

namespace quill::test {
namespace {

struct LookupCase {
  const char* Name;
  std::vector<std::string> Files;  // each holds its own name
  // Has to match one of Files exactly, as the check compares spellings byte for byte.
  std::string Rewritten;
};

class LookupTest : public ConversionTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(LookupTest, TheListIsFoundWhateverItsCaseAndRewrittenUnderItsName) {
  for (const std::string& name : GetParam().Files) WriteFile(area / name, name + "\r\n");
  ASSERT_EQ(Run(), 0);
  for (const std::string& name : GetParam().Files) {
    // The rewritten list gains one 08h byte in front of its name; a file passed over keeps its
    // bytes.
    const std::string expected = name == GetParam().Rewritten ? "\x08" + name + "\r\n" : name + "\r\n";
    EXPECT_EQ(ReadFile(area / name), expected) << name;
  }
  std::vector<std::string> names = GetParam().Files;
  // The vectors are compared in order, and a row such as {"files.bbs", "FILES.BBS"} is not in byte
  // order. Equality also shows that no temporary was left behind.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(Entries(area), names);
}

// All capitals win over all lower case, and that over a mixed spelling, even though "Files.bbs"
// sorts before "files.bbs". Between two mixed spellings the lower first byte decides: F is 46h, f
// is 66h. The pairs need a file system that tells case apart.
INSTANTIATE_TEST_SUITE_P(Names, LookupTest,
                         ::testing::Values(LookupCase{"Upper", {"FILES.BBS"}, "FILES.BBS"},
                                           LookupCase{"Lower", {"files.bbs"}, "files.bbs"},
                                           LookupCase{"Mixed", {"Files.Bbs"}, "Files.Bbs"},
                                           LookupCase{"UpperBeforeLower", {"files.bbs", "FILES.BBS"}, "FILES.BBS"},
                                           LookupCase{"LowerBeforeMixed", {"Files.bbs", "files.bbs"}, "files.bbs"},
                                           LookupCase{"MixedInByteOrder", {"files.BBS", "Files.bbs"}, "Files.bbs"}),
                         [](const ::testing::TestParamInfo<LookupCase>& info) { return info.param.Name; });

TEST_F(ConversionTest, ADirectoryOfTheNameIsPassedOverForAFileOfAnotherSpelling) {
  std::filesystem::create_directory(area / "FILES.BBS");
  WriteFile(area / "files.bbs", "x\r\n");
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ReadFile(area / "files.bbs"), "\x08x\r\n");
}

// The not-found screen: the run stops before anything is created or faded.
// Where the list's name is there as something else than a regular file,
// the run has failed too.
struct MissingCase {
  const char* Name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*Make)(const std::filesystem::path& area);
  int ExitCode = 0;
};

class NotFoundTest : public ConversionTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(NotFoundTest, ShowsTheNotFoundScreenAndCreatesNothing) {
  GetParam().Make(area);
  // Taken after Make, so that what the case itself put there counts as unchanged.
  const std::vector<std::string> before = Entries(area);
  EXPECT_EQ(Run(), GetParam().ExitCode);
  EXPECT_EQ(Entries(area), before);
  EXPECT_TRUE(Entries(root).empty());
  EXPECT_EQ(clock.Retraces(), 0);
  const ScreenModel& screen = console.Screen();
  ScreenModel banner;
  {
    // The expected banner is drawn on a console of its own and copied out before that console
    // goes. It shares the clock, so the retraces have to be checked before this block.
    HeadlessFrontend other;
    TextConsole reference(other, clock);
    DrawStandardBanner(reference);
    banner = reference.Screen();
  }
  EXPECT_EQ(RowText(screen, 1), RowText(banner, 1));
  EXPECT_EQ(RowAttrs(screen, 1), RowAttrs(banner, 1));
  EXPECT_EQ(RowText(screen, 3).substr(0, 20), "FiLeS.BBS NoT FoUND!");
  // Twenty cells for the twenty characters of the message, then column 21 back at 07: the colour
  // ends with the text.
  EXPECT_EQ(RowAttrs(screen, 3, 1, 21), "8C 8C 8C 8C 8C 8C 8C 8C 8C 8C 8C 8C 8C 8C 8C 8C 8C 8C 8C 8C 07");
  EXPECT_EQ(console.CursorRow(), 4);
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(console.CurrentAttr(), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, NotFoundTest,
    ::testing::Values(
        MissingCase{"NoList", [](const std::filesystem::path& area) { WriteFile(area / "FILES.BAK", "x"); }},
        MissingCase{"Directory",
                    [](const std::filesystem::path& area) { std::filesystem::create_directory(area / "FILES.BBS"); },
                    1},
        MissingCase{
            "Fifo",
            [](const std::filesystem::path& area) { ASSERT_EQ(::mkfifo((area / "FILES.BBS").c_str(), 0644), 0); }, 1},
        MissingCase{"Device",
                    [](const std::filesystem::path& area) {
                      // A link gives the name a device behind it without the privileges that
                      // making a device node takes. Reading this one would never reach an end.
                      std::filesystem::create_symlink("/dev/zero", area / "FILES.BBS");
                    },
                    1},
        MissingCase{"DanglingLink",
                    [](const std::filesystem::path& area) {
                      // The target does not exist, so this counts as no list and keeps the default
                      // exit code 0, unlike the three cases before it.
                      std::filesystem::create_symlink("gone", area / "FILES.BBS");
                    }}),
    [](const ::testing::TestParamInfo<MissingCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace quill::test

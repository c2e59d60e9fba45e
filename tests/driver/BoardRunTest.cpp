/*
 * Checks how RunBoard takes several areas through a converter and gathers their results into
 * report lines, warnings and an exit code. Most tests hand it a scripted converter that answers by
 * the area's name and records in a shared map what it was asked, so the choice between screen and
 * headless runs can be read back afterwards. The fixture writes four small lists and says there is
 * no keyboard, which lets areas go side by side. One test uses the real converters, to see waits,
 * locks and a stop at work.
 */
#include "driver/BoardRun.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include "convert/ConversionRun.h"
#include "convert/ListRun.h"
#include "screen/ProgramExit.h"
#include "support/FileContent.h"
#include "support/HeadlessFrontend.h"
#include "support/ScratchDirectory.h"
#include "support/VirtualClock.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::WriteFile;

// Every line that is no entry head counts as a continuation: 1,247 lines with 255 entries leave
// 992. Entries must not exceed lines, or the unsigned difference wraps around.
ListCounts Counted(std::size_t lines, std::size_t entries) {
  ListCounts counts;
  counts.Separators.Lines = lines;
  counts.Separators.EntryHeads = entries;
  counts.Separators.SeparatorsWritten = entries;
  counts.Separators.ContinuationLines = lines - entries;
  counts.Colours.Converted = 2;
  return counts;
}

class BoardRunTest : public ::testing::Test {
 protected:
  BoardRunTest() {
    for (const char* name : {"a", "b", "c", "d"}) {
      fs::create_directory(scratch / name);
      // Each list names its area, so the bytes in the work file tell which list they came from.
      WriteFile(scratch / name / "FILES.BBS", std::string("list ") + name + "\r\n");
    }
    paths = QuillPaths{scratch / "quill.cfg", scratch / "files.2", false};
    frontend.SetHasKeyboard(false);  // as a nightly job runs: areas may go side by side
    WriteFile(paths.WorkFile, "");
  }

  std::vector<Area> Areas(const std::vector<std::string>& names) {
    std::vector<Area> areas;
    for (const std::string& name : names) {
      // A name without a directory, such as "none", gets an area with no list; nothing is created
      // for it.
      const fs::path list = scratch / name / "FILES.BBS";
      areas.push_back(Area{name, fs::exists(list) ? std::optional<fs::path>(list) : std::nullopt});
    }
    return areas;
  }

  // What a run was asked: on the screen (with how it draws), or headless.
  struct Asked {
    bool OnScreen = false;
    // This and ScreenShown are part of the on-screen request only; the headless script always
    // records them as false.
    bool SeveralAreas = false;
    bool ScreenShown = false;
    bool KeepWorkFile = false;
  };

  // Converts by the script: "fail" for b, no entry in c, the rest counted.
  Result<std::optional<ListCounts>> Script(const Area& area, const Asked& asked) {
    {
      // With several jobs the script may be called from more than one thread at once, so the map
      // is written under the lock. The tests read it without the lock, once RunBoard has returned.
      const std::lock_guard<std::mutex> held(lock);
      seen[area.Named.string()] = asked;
    }
    // A success that holds no counts means there was no list, which the report keeps apart from a
    // failure.
    if (!area.List) return std::optional<ListCounts>();
    if (area.Named == "b") return Error{"Cannot replace", *area.List, std::make_error_code(std::errc::io_error)};
    if (area.Named == "c") return std::optional<ListCounts>(Counted(3, 0));
    // Four digits, so that the report line has to show a comma in the thousands.
    return std::optional<ListCounts>(Counted(1'247, 255));
  }

  // Both entries lead to Script and differ only in what they record. They hold a pointer to the
  // fixture, so the converter must not outlive it.
  AreaConverter Scripted() {
    return AreaConverter{
        .OnScreen =
            [this](TextConsole&, const Result<ConfigRecord>&, const ConversionRequest& request, const QuillPaths&,
                   const Area& area) {
              return Script(area, Asked{true, request.SeveralAreas, request.ScreenShown, request.KeepWorkFile});
            },
        .Headless =
            [this](const Result<ConfigRecord>&, const ListRunRequest& request, const QuillPaths&, const Area& area,
                   ListRunObserver&) {
              return Script(area, Asked{false, false, false, request.KeepWorkFile});
            },
    };
  }

  test_support::ScratchDirectory scratch;
  QuillPaths paths;
  HeadlessFrontend frontend;
  VirtualClock clock;
  // Built from the frontend and the clock, so it has to be declared after both.
  TextConsole console{frontend, clock};
  std::mutex lock;
  std::map<std::string, Asked> seen;
};

TEST_F(BoardRunTest, EachAreaIsReportedInTheOrderNamedAndAFailureDoesNotStopTheOthers) {
  // The same report is expected from one job and from three, although runs side by side may end in
  // any order.
  for (const int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    seen.clear();
    // The third value asks for the report lines; the test below turns it off and gets none. The
    // last is how many areas may run at once.
    BoardRequest request{ConversionRequest{}, true, true, jobs};
    const BoardReport report =
        RunBoard(console, ConfigRecord{}, request, paths, Areas({"a", "b", "c", "none"}), Scripted());
    // The failure of b alone sets the exit code; c without entries and an area without a list are
    // only warned about.
    EXPECT_EQ(report.ExitCode, 1);
    const std::string reason = std::make_error_code(std::errc::io_error).message();
    EXPECT_EQ(report.Lines,
              (std::vector<std::string>{"a: converted in the counter layout: 1,247 lines, 255 entries, 255 separators, "
                                        "992 continuation lines, 2 colour codes",
                                        "b: failed: Cannot replace " + (scratch / "b" / "FILES.BBS").string() + ": " +
                                            reason + " - the list is unchanged.",
                                        "c: converted in the counter layout: 3 lines, 0 entries, 0 separators, 3 "
                                        "continuation lines, 2 colour codes",
                                        "none: no list"}));
    // One warning each for b, c and none, in the order named; a gives none.
    ASSERT_EQ(report.Warnings.size(), 3u);
    EXPECT_EQ(report.Warnings[0].rfind("Cannot replace ", 0), 0u);
    EXPECT_EQ(report.Warnings[1].rfind("no entry head in " + (scratch / "c" / "FILES.BBS").string(), 0), 0u);
    EXPECT_EQ(report.Warnings[2], "no list in none (no FILES.BBS in any spelling)");
    // The converter is asked about the area without a list too, so all four names are recorded.
    EXPECT_EQ(seen.size(), 4u);
    // One after another on the screen, side by side with nothing drawn.
    for (const auto& [name, asked] : seen) {
      EXPECT_EQ(asked.OnScreen, jobs == 1) << name;
      EXPECT_EQ(asked.SeveralAreas, jobs == 1) << name;
    }
  }
}

// The scripted converter writes no files, so the bytes found in the work file were put there by
// RunBoard itself. Of d, a, c and b, c is the last to succeed, whichever run ends last.
TEST_F(BoardRunTest, SideBySideTheWorkFileTakesTheLastConvertedListInTheOrderNamed) {
  BoardRequest request{ConversionRequest{}, true, false, 4};
  const BoardReport report = RunBoard(console, ConfigRecord{}, request, paths, Areas({"d", "a", "c", "b"}), Scripted());
  EXPECT_TRUE(report.Lines.empty());
  for (const auto& [name, asked] : seen) {
    EXPECT_FALSE(asked.OnScreen) << name;
    EXPECT_FALSE(asked.KeepWorkFile) << name;
  }
  // b failed: c is the last area converted.
  EXPECT_EQ(ReadFile(paths.WorkFile), "list c\r\n");
}

TEST_F(BoardRunTest, OnATerminalTheFirstAreaFadesAndTheOthersDrawOnItsScreenOneAtATime) {
  // A keyboard outweighs the four jobs asked for: the areas are converted on the screen, one after
  // another.
  frontend.SetHasKeyboard(true);
  BoardRequest request{ConversionRequest{}, true, false, 4};
  static_cast<void>(RunBoard(console, ConfigRecord{}, request, paths, Areas({"a", "d"}), Scripted()));
  EXPECT_FALSE(seen["a"].ScreenShown);
  EXPECT_TRUE(seen["d"].ScreenShown);
  EXPECT_TRUE(seen["d"].KeepWorkFile);
  EXPECT_TRUE(seen["d"].OnScreen);
}

TEST_F(BoardRunTest, TheCurrentDirectoryAloneIsNoBoard) {
  // The second value is false when no area was named and only the current directory is meant. Its
  // missing list is then neither a warning nor a failure.
  BoardRequest request{ConversionRequest{}, false, false, 4};
  const BoardReport report = RunBoard(console, ConfigRecord{}, request, paths, Areas({"none"}), Scripted());
  EXPECT_EQ(report.ExitCode, 0);
  EXPECT_TRUE(report.Warnings.empty());  // the not-found screen says it
  EXPECT_FALSE(report.Converted);
  EXPECT_FALSE(seen["none"].SeveralAreas);
  // With no screen to say it, it is said.
  request.Quiet = true;
  // An area with an empty name is shown as "." in the warning.
  const BoardReport quiet = RunBoard(console, ConfigRecord{}, request, paths, {Area{"", std::nullopt}}, Scripted());
  EXPECT_EQ(quiet.ExitCode, 0);
  EXPECT_EQ(quiet.Warnings, std::vector<std::string>{"no list in . (no FILES.BBS in any spelling)"});
  EXPECT_FALSE(quiet.Converted);
}

TEST_F(BoardRunTest, AListNameThatIsNoRegularFileFailsItsAreaAlone) {
  // Nothing is created at this path: the third value of the Area alone tells RunBoard that the
  // name is taken by something else than a regular file.
  const fs::path fifo = scratch / "fifo" / "FILES.BBS";
  std::vector<Area> areas = Areas({"a"});
  areas.push_back(Area{"fifo", std::nullopt, fifo});
  for (const bool alone : {true, false}) {
    SCOPED_TRACE(alone ? "alone" : "with another area");
    BoardRequest request{ConversionRequest{}, !alone, true, 1};
    const std::vector<Area> named = alone ? std::vector<Area>{areas[1]} : areas;
    const BoardReport report = RunBoard(console, ConfigRecord{}, request, paths, named, Scripted());
    EXPECT_EQ(report.ExitCode, 1);
    EXPECT_EQ(report.Warnings, std::vector<std::string>{fifo.string() + " is not a regular file"});
    EXPECT_EQ(report.Lines.back(), "fifo: failed: " + fifo.string() + " is not a regular file");
    // Something was converted only when a is along; the failed area does not count.
    EXPECT_EQ(report.Converted, !alone);
  }
}

// Side by side, each area's run is the headless one: a wait is said
// through the request's Notice, and a stop asked of the program ends a run
// that waits.
TEST_F(BoardRunTest, SideBySideRunsSayTheirWaitsAndAStopEndsThem) {
  class NoWaiting final : public LockWaiter {
   public:
    void CheckInterrupt() override {}
    void StillWaiting(std::string_view) override {}
  } holder;
  // The lock is held to the end of the test, so both runs below find the list of a taken. With no
  // wait allowed, it has to be free at this point.
  const Result<RunLock> held = RunLock::OnList(scratch / "a" / "FILES.BBS", holder, std::chrono::milliseconds(0));
  ASSERT_TRUE(held.Ok());
  const AreaConverter real{.OnScreen = ConvertArea, .Headless = RunOverArea};
  std::vector<std::string> notices;
  // Two seconds are long enough for the notice about the wait to be given before the wait ends and
  // a fails. Only the run over a waits, so there is one notice.
  BoardRequest request{ConversionRequest{.Rules = RuleSet{}, .LockWait = std::chrono::seconds(2)}, true, true, 2};
  request.Conversion.Notice = [&notices](std::string_view line) { notices.emplace_back(line); };
  const BoardReport report = RunBoard(console, ConfigRecord{}, request, paths, Areas({"a", "b"}), real);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].rfind("Another run is converting " + (scratch / "a" / "FILES.BBS").string(), 0), 0u);
  ASSERT_EQ(report.Lines.size(), 2u);
  EXPECT_EQ(report.Lines[0].rfind("a: failed: Cannot lock ", 0), 0u) << report.Lines[0];
  EXPECT_EQ(report.Lines[1].rfind("b: converted in ", 0), 0u) << report.Lines[1];
  EXPECT_EQ(ReadFile(scratch / "a" / "FILES.BBS"), "list a\r\n");
  // The failed area comes first, so the work file holds the converted list of b.
  EXPECT_EQ(ReadFile(paths.WorkFile), ReadFile(scratch / "b" / "FILES.BBS"));

  // With the longest wait, only the stop ends the run over a.
  request.Conversion.LockWait = std::chrono::seconds(600);
  // The stop is raised before the run begins and is still pending when a starts to wait. It leaves
  // RunBoard as an exception, not as a failed area in a report; otherwise the test would sit out
  // the ten minutes.
  frontend.RaiseStop(StopRequest::Break);
  EXPECT_THROW(static_cast<void>(RunBoard(console, ConfigRecord{}, request, paths, Areas({"a", "c"}), real)),
               ProgramExit);
  EXPECT_EQ(ReadFile(scratch / "a" / "FILES.BBS"), "list a\r\n");
}

// 999 and 1,000 lie on either side of the first comma; 1,234,567 shows that it repeats every three
// digits.
TEST(ThousandsTest, CommasPartTheThousands) {
  EXPECT_EQ(Thousands(0), "0");
  EXPECT_EQ(Thousands(999), "999");
  EXPECT_EQ(Thousands(1'000), "1,000");
  EXPECT_EQ(Thousands(1'234'567), "1,234,567");
}

}  // namespace
}  // namespace quill

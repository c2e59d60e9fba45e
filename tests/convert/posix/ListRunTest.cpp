#include "convert/ListRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "convert/engine/RuleRunner.h"
#include "screen/ProgramExit.h"
#include "support/FileContent.h"
#include "support/ScratchDirectory.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test_support::ReadFile;
using test_support::WriteFile;

// Writes down what the run tells it, in order; from the StopAtRead-th read
// on it asks the run to stop, as a stop request would.
class RecordingObserver final : public ListRunObserver, public PassProgress {
 public:
  void CheckInterrupt() override {}
  void StillWaiting(std::string_view notice) override { Events.push_back("waiting: " + std::string(notice)); }
  void Warn(std::string_view warning) override { Events.push_back("warn: " + std::string(warning)); }
  void Started(const Status& started) override {
    Events.push_back(started ? "started" : "not started: " + started.Failure().Message());
  }
  PassProgress& ConversionStarts(std::int64_t listSize) override {
    Events.push_back("conversion of " + std::to_string(listSize) + " bytes");
    return *this;
  }
  void ConversionEnds() override {
    Events.push_back("conversion ends after " + std::to_string(Lines) + " lines, " + std::to_string(Bytes) + " bytes");
  }
  void BeforeRead() override {
    if (++Reads == StopAtRead) throw ProgramExit{1, StopRequest::Terminate};
  }
  void Read(std::size_t bytes) override { Bytes += bytes; }
  void LineDone() override { ++Lines; }

  std::vector<std::string> Events;
  std::size_t Bytes = 0;
  int Lines = 0;
  int Reads = 0;
  int StopAtRead = -1;
};

// Holds a lock the way another run would.
class NoWaiting final : public LockWaiter {
 public:
  void CheckInterrupt() override {}
  void StillWaiting(std::string_view) override { ADD_FAILURE() << "the holder waited"; }
};

class ListRunTest : public ::testing::Test {
 protected:
  ListRunTest() { WriteFile(list, before); }

  Result<ListRunOutcome> Run(std::chrono::milliseconds lockWait = std::chrono::milliseconds(600'000)) {
    const ListRunRequest request{.Rules = test::MarkRules(false, LayoutChoice::Counter), .LockWait = lockWait};
    return RunOverList(config, request, paths, list, observer);
  }

  test_support::ScratchDirectory scratch;
  const fs::path list = scratch / "FILES.BBS";
  QuillPaths paths{scratch / "quill.cfg", scratch / "files.2", false};
  Result<ConfigRecord> config = ConfigRecord{};
  RecordingObserver observer;
  NoWaiting holder;
  // An entry head in the counter layout and its continuation: 21 + 16 line
  // bytes, 4 line-end bytes.
  const std::string before = "QUILL.ZIP    [ 1] one\r\nmore of its text\r\n";
};

TEST_F(ListRunTest, TheRunTellsItsObserverEachStepAndDrawsNothing) {
  const Result<ListRunOutcome> run = Run();
  ASSERT_TRUE(run.Ok()) << run.Failure().Message();
  EXPECT_EQ(observer.Events,
            (std::vector<std::string>{"started", "conversion of 41 bytes", "conversion ends after 2 lines, 37 bytes"}));
  EXPECT_EQ(run.Value().Counts.Separators.Lines, 2u);
  EXPECT_EQ(run.Value().Counts.Separators.EntryHeads, 1u);
  EXPECT_FALSE(run.Value().LateFailure);
  EXPECT_NE(ReadFile(list), before);
  EXPECT_EQ(ReadFile(paths.WorkFile), ReadFile(list));
}

// A stop asked through the observer ends the run where it stands, and the
// list stays as it was.
TEST_F(ListRunTest, AStopTheObserverAsksForEndsTheRunWithTheListUnchanged) {
  observer.StopAtRead = 2;
  EXPECT_THROW(static_cast<void>(Run()), ProgramExit);
  EXPECT_EQ(ReadFile(list), before);
  EXPECT_EQ(observer.Events, (std::vector<std::string>{"started", "conversion of 41 bytes"}));
}

TEST_F(ListRunTest, SettingsThatCouldNotBeReadStopTheRunBeforeTheList) {
  config = Error{ErrorAction::Read, paths.SettingsFile, std::make_error_code(std::errc::io_error)};
  const Result<ListRunOutcome> run = Run();
  ASSERT_FALSE(run.Ok());
  EXPECT_EQ(observer.Events, std::vector<std::string>{"not started: " + run.Failure().Message()});
  EXPECT_EQ(ReadFile(list), before);
}

// The wait for the list is said after a second; at its end the run stops.
TEST_F(ListRunTest, AWaitForTheListIsANoticeAndItsEndAFailureToStart) {
  const Result<RunLock> held = RunLock::OnList(list, holder, std::chrono::milliseconds(0));
  ASSERT_TRUE(held.Ok());
  const Result<ListRunOutcome> run = Run(std::chrono::milliseconds(1'500));
  ASSERT_FALSE(run.Ok());
  ASSERT_EQ(observer.Events.size(), 2u);
  EXPECT_EQ(observer.Events[0].rfind("waiting: Another run is converting " + list.string(), 0), 0u)
      << observer.Events[0];
  EXPECT_EQ(observer.Events[1], "not started: " + run.Failure().Message());
  EXPECT_EQ(ReadFile(list), before);
}

// A working file another run holds past the wait is a warning: the list is
// converted all the same, and the working file keeps what it had.
TEST_F(ListRunTest, AWorkFileHeldPastTheWaitIsAWarningThatStays) {
  WriteFile(paths.WorkFile, "an older result\r\n");
  const Result<RunLock> held = RunLock::OnWorkFile(paths.WorkFile, holder, std::chrono::milliseconds(0));
  ASSERT_TRUE(held.Ok());
  const Result<ListRunOutcome> run = Run(std::chrono::milliseconds(0));
  ASSERT_TRUE(run.Ok()) << run.Failure().Message();
  ASSERT_EQ(observer.Events.size(), 4u);
  EXPECT_EQ(observer.Events[3].rfind("warn: Cannot lock " + paths.WorkFile.string(), 0), 0u) << observer.Events[3];
  EXPECT_TRUE(observer.Events[3].ends_with(" - the list is converted; the work file keeps an older result."));
  EXPECT_NE(ReadFile(list), before);
  EXPECT_EQ(ReadFile(paths.WorkFile), "an older result\r\n");
}

}  // namespace
}  // namespace quill

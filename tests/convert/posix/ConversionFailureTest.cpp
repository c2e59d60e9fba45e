#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <string>

#include "config/ConfigFile.h"
#include "convert/ConversionScreen.h"
#include "convert/ConversionTestSupport.h"
#include "convert/RunLock.h"
#include "platform/FileDescriptor.h"
#include "screen/ProgramExit.h"
#include "screen/ScreenDump.h"
#include "screen/ScreenModel.h"
#include "support/HeadlessFrontend.h"
#include "support/JoinedRows.h"
#include "support/RowAttrs.h"
#include "support/VirtualClock.h"

namespace quill::test {
namespace {

const bool RunningAsRoot = ::geteuid() == 0;

// The immutable flag stops even root from writing a file or adding a name
// to a directory; it is cleared again when the guard goes.
class Immutable {
 public:
  explicit Immutable(const std::filesystem::path& path)
      : file_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    int flags = 0;
    set_ = file_.IsOpen() && ::ioctl(file_.Get(), FS_IOC_GETFLAGS, &flags) == 0 &&
           (flags |= FS_IMMUTABLE_FL, ::ioctl(file_.Get(), FS_IOC_SETFLAGS, &flags) == 0);
  }
  Immutable(const Immutable&) = delete;
  Immutable& operator=(const Immutable&) = delete;
  ~Immutable() {
    int flags = 0;
    if (set_ && ::ioctl(file_.Get(), FS_IOC_GETFLAGS, &flags) == 0) {
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(file_.Get(), FS_IOC_SETFLAGS, &flags);
    }
  }
  bool Set() const { return set_; }

 private:
  FileDescriptor file_;
  bool set_ = false;
};

// A small tmpfs, so that a disk can really be full.
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& at, std::size_t kilobytes) : at_(at) {
    std::filesystem::create_directory(at_);
    mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, ("size=" + std::to_string(kilobytes) + "k").c_str()) == 0;
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  ~SmallDisk() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }

 private:
  std::filesystem::path at_;
  bool mounted_ = false;
};

constexpr std::string_view LightRedRow = "0C";

class FailureTest : public ConversionTest {
 protected:
  // A failed run: exit code 1, the list byte for byte as it was and
  // nothing left beside it, and the reason in light red where "DoNe."
  // would have stood.
  void ExpectFailure(int exitCode, const std::filesystem::path& list, const std::string& before,
                     const std::string& start, int row = SeparatorMeter.DoneRow) {
    EXPECT_EQ(exitCode, 1);
    EXPECT_EQ(ReadFile(list), before);
    EXPECT_EQ(Entries(list.parent_path()), (std::vector<std::string>{list.filename().string()}));
    // The line may wrap onto the rows below.
    const std::string text = test_support::JoinedRows(console.Screen(), row);
    EXPECT_EQ(text.substr(0, start.size()), start) << text;
    EXPECT_NE(text.find("the list is unchanged"), std::string::npos) << text;
    EXPECT_EQ(RowAttrs(console.Screen(), row, 1, 1), LightRedRow);
    // The screen is the conversion screen, and nothing says "DoNe.".
    EXPECT_NE(RowText(console.Screen(), 4).find("MeTHoD : "), std::string::npos);
    EXPECT_EQ(ScreenText(console.Screen()).find("DoNe."), std::string::npos);
  }

  const std::string before = "Header\r\nFILE1.ZIP    [01]  First\r\n";
};

TEST_F(FailureTest, ReadOnlyListIsNotReplaced) {
  WriteFile(List(), before);
  // No write bit stops root too, who could write through it.
  std::filesystem::permissions(List(), std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  const int exitCode = Run();
  ExpectFailure(exitCode, List(), before, "Cannot replace " + List().string() + ": Permission denied");
  EXPECT_NE((RowText(console.Screen(), 7) + RowText(console.Screen(), 8)).find("FILES.BBS"), std::string::npos);
}

TEST_F(FailureTest, DirectoryThatTakesNoNewFileLeavesTheListAlone) {
  WriteFile(List(), before);
  std::optional<Immutable> immutable;
  if (RunningAsRoot) {
    immutable.emplace(area);
    if (!immutable->Set()) GTEST_SKIP() << "running as root where the immutable flag cannot be set";
  } else {
    std::filesystem::permissions(area, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  }
  const int exitCode = Run();
  // The directory refused, so the directory is named.
  ExpectFailure(exitCode, List(), before, "Cannot create a file in " + area.string() + ": ");
  immutable.reset();
  std::filesystem::permissions(area, std::filesystem::perms::owner_all);
}

TEST_F(FailureTest, MissingRootDirectoryIsAFailureAndIsNotCreated) {
  WriteFile(List(), before);
  paths.WorkFile = scratch / "no-such-root" / "files.2";
  const int exitCode = Run();
  ExpectFailure(exitCode, List(), before, "Cannot create ");
  EXPECT_FALSE(std::filesystem::exists(scratch / "no-such-root"));
}

TEST_F(FailureTest, TheDefaultWorkDirectoryIsCreated) {
  WriteFile(List(), before);
  paths.WorkFile = root / "state" / "quill" / "files.2";
  paths.OwnDirectories = true;
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(WorkBytes(), ListBytes());
  EXPECT_EQ(std::filesystem::status(root / "state" / "quill").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
}

// The driver writes the line to standard error; the run only hands it over.
TEST_F(FailureTest, TheReasonIsHandedBackAsOneLineAndNotPrinted) {
  WriteFile(List(), before);
  paths.WorkFile = scratch / "no-such-root" / "files.2";
  ::testing::internal::CaptureStderr();
  const Status outcome = RunConversion(console, config, Request(false), paths, area);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  ASSERT_FALSE(outcome.Ok());
  EXPECT_EQ(UnchangedListLine(outcome.Failure()),
            "Cannot create " + paths.WorkFile.string() + ": No such file or directory - the list is unchanged.");
}

// The screen line breaks between words and keeps within the screen's width
// (a path, one word, fits on a row here).
TEST_F(FailureTest, ALongReasonWrapsAtWordsOnTheScreen) {
  WriteFile(List(), before);
  paths.WorkFile = scratch / "a-directory-with-a-long-name" / "files.2";
  const int exitCode = Run();
  const std::string message =
      "Cannot create " + paths.WorkFile.string() + ": No such file or directory - the list is unchanged.";
  constexpr auto Columns = static_cast<std::size_t>(ScreenModel::Columns);
  ASSERT_GT(message.size(), Columns);
  ASSERT_LT(paths.WorkFile.string().size(), Columns);
  ExpectFailure(exitCode, List(), before, "Cannot create ");
  EXPECT_EQ(test_support::JoinedRows(console.Screen(), SeparatorMeter.DoneRow), message);
}

// A list that is there but cannot be read is a failure, not "not found".
TEST_F(FailureTest, AnUnreadableListIsAFailureThatSaysWhy) {
  if (RunningAsRoot) GTEST_SKIP() << "root reads through permission bits; unreadable_files_test runs this as nobody";
  WriteFile(List(), before);
  std::filesystem::permissions(List(), std::filesystem::perms::owner_write);
  const int exitCode = Run();
  std::filesystem::permissions(List(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ExpectFailure(exitCode, List(), before,
                "Cannot read " + List().string() + ": Permission denied - the list is unchanged.");
}

TEST_F(FailureTest, SettingsThatCannotBeReadStopTheRunBeforeTheList) {
  WriteFile(List(), before);
  ASSERT_EQ(::mkfifo(paths.SettingsFile.c_str(), 0644), 0);
  const Status outcome = RunConversion(console, LoadConfig(paths.SettingsFile), Request(false), paths, area);
  const std::string message =
      "Cannot read the settings file " + paths.SettingsFile.string() + ": Not a regular file - the list is unchanged.";
  ASSERT_FALSE(outcome.Ok());
  EXPECT_EQ(UnchangedListLine(outcome.Failure()), message);
  ExpectFailure(1, List(), before, message.substr(0, 60));
  EXPECT_FALSE(std::filesystem::exists(paths.WorkFile));
}

TEST_F(FailureTest, FullDiskUnderTheWorkFile) {
  if (!RunningAsRoot) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const SmallDisk disk(scratch / "disk", 64);
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  std::string big;
  while (big.size() < 200'000) big += "FILE1.ZIP    [01] 01-01-96 A file with a description\r\n";
  WriteFile(List(), big);
  paths.WorkFile = scratch / "disk" / "files.2";
  const int exitCode = Run();
  ExpectFailure(exitCode, List(), big, "Cannot write " + paths.WorkFile.string() + ": No space left on device");
  // Found before the list was replaced: files.2 holds no part of this run's result.
  EXPECT_EQ(WorkBytes(), "");
}

TEST_F(FailureTest, FullDiskUnderTheList) {
  if (!RunningAsRoot) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const std::filesystem::path disk = scratch / "disk";
  const SmallDisk small(disk, 256);
  if (!small.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  // 150 KB of list on a 256 KB disk: its converted copy does not fit beside it.
  std::string big;
  while (big.size() < 150'000) big += "a line of text that becomes a text line\r\n";
  WriteFile(disk / "FILES.BBS", big);
  const int exitCode = RunConversion(console, config, Request(false), paths, disk) ? 0 : 1;
  ExpectFailure(exitCode, disk / "FILES.BBS", big, "Cannot replace ");
  EXPECT_NE((RowText(console.Screen(), 7) + RowText(console.Screen(), 8)).find("No space left on device"),
            std::string::npos);
}

// A pcb run reads the list once and writes its result once: it needs room
// for one result beside the list (a run of one pass after the other
// needed two). Where not even one fits, the list stays.
TEST_F(FailureTest, APcbRunNeedsRoomForOneResultBesideTheList) {
  if (!RunningAsRoot) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const std::filesystem::path disk = scratch / "disk";
  const SmallDisk small(disk, 160);
  if (!small.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  // 40 KB of colour codes: each 4-byte code becomes 9 bytes, so the
  // result is 90 KB; the list and one result fit in 160 KB, the list and
  // two results (the separator pass's 40 KB copy first) do not.
  std::string codes;
  while (codes.size() < 40'000) codes += "@X0C@X0C@X0C@X0C@X0C@X0C@X0C@X0C@X0C\r\n";
  WriteFile(disk / "FILES.BBS", codes);
  ASSERT_EQ(RunConversion(console, config, Request(true), paths, disk) ? 0 : 1, 0);
  const std::string converted = ReadFile(disk / "FILES.BBS");
  EXPECT_EQ(converted.size(), codes.size() / 38 * 84);  // each line "\x08" and nine 9-byte selections
  EXPECT_EQ(WorkBytes(), converted);

  // Twice the codes: 80 KB of list, a 180 KB result.
  const std::string more = codes + codes;
  WriteFile(disk / "FILES.BBS", more);
  const int exitCode = RunConversion(console, config, Request(true), paths, disk) ? 0 : 1;
  ExpectFailure(exitCode, disk / "FILES.BBS", more, "Cannot replace ", ColourMeter.DoneRow);
  EXPECT_EQ(WorkBytes(), converted);  // the last whole result, not a part of this one
}

// Ctrl-Break and signals end the run through ProgramExit wherever it is;
// the list is then the old one or the new one, and nothing is left beside it.
TEST_F(ConversionTest, SignalAtAnyMomentLeavesTheOldOrTheNewList) {
  std::string list;
  for (int entry = 0; entry < 40; ++entry)
    list += "FILE.ZIP     [01]  one @X0E\r\n                                  more\r\n";
  WriteFile(List(), list);
  ASSERT_EQ(Run(true), 0);
  const std::string converted = ListBytes();
  const long checks = frontend.Checks;
  ASSERT_GT(checks, 200);
  int interrupted = 0;
  for (long at = 1; at <= checks; at += 4) {
    const test_support::ScratchDirectory otherArea;
    WriteFile(otherArea / "FILES.BBS", list);
    RecordingFrontend signalling;
    signalling.StopAtCheck = at;
    signalling.Stop = at % 2 == 0 ? StopRequest::Terminate : StopRequest::Break;
    VirtualClock otherClock;
    TextConsole other(signalling, otherClock);
    try {
      static_cast<void>(RunConversion(other, config, Request(true), paths, otherArea.Path()));
    } catch (const ProgramExit& exit) {
      ++interrupted;
      // Ctrl-Break ends with 255; another stop by its signal, which the driver raises.
      const bool ctrlBreak = signalling.Stop == StopRequest::Break;
      EXPECT_EQ(exit.Stop, ctrlBreak ? StopRequest::None : StopRequest::Terminate);
      EXPECT_EQ(exit.ExitCode == 255, ctrlBreak);
    }
    const std::string after = ReadFile(otherArea / "FILES.BBS");
    EXPECT_TRUE(after == list || after == converted) << "signal at check " << at;
    EXPECT_EQ(Entries(otherArea.Path()), (std::vector<std::string>{"FILES.BBS"})) << "signal at check " << at;
  }
  EXPECT_GT(interrupted, 40);
  // The lock went with the interrupted runs.
  ASSERT_EQ(Run(true), 0);
}

// Holds a lock the way another run would.
class NoWaiting final : public LockWaiter {
 public:
  void CheckInterrupt() override {}
  void StillWaiting(std::string_view) override { ADD_FAILURE() << "the holder waited"; }
};

class LockTest : public FailureTest {
 protected:
  static RunLock Held(Result<RunLock> taken) {
    EXPECT_TRUE(taken.Ok());
    return std::move(taken).Value();
  }
  ConversionRequest Waiting(std::chrono::seconds limit, bool pcbMode = false) {
    ConversionRequest request{.Rules = test::MarkRules(pcbMode, LayoutChoice::Counter), .LockWait = limit};
    request.Notice = [this](std::string_view line) { notices.emplace_back(line); };
    return request;
  }
  int RunWith(const ConversionRequest& request) { return RunConversion(console, config, request, paths, area) ? 0 : 1; }

  NoWaiting holder;
  std::vector<std::string> notices;
};

TEST_F(LockTest, ARunOverAListAnotherRunHoldsWaitsAndCtrlBreakStillEndsIt) {
  WriteFile(List(), before);
  const RunLock held = Held(RunLock::OnList(List(), holder, std::chrono::milliseconds(0)));
  frontend.StopAtCheck = 4;
  frontend.Stop = StopRequest::Break;
  try {
    RunWith(Waiting(std::chrono::seconds(600)));
    ADD_FAILURE() << "the run did not wait for the lock";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.ExitCode, 255);
  }
  EXPECT_EQ(ListBytes(), before);
  EXPECT_EQ(clock.Retraces(), 0);  // still waiting, before the screen was touched
}

// After a second the wait is said, on the screen and for standard error;
// at its end the run stops, and neither the list nor the working file changed.
TEST_F(LockTest, AWaitForTheListIsSaidAndEndsAfterTheLockWait) {
  WriteFile(List(), before);
  WriteFile(paths.WorkFile, "an older result\r\n");
  const RunLock held = Held(RunLock::OnList(List(), holder, std::chrono::milliseconds(0)));
  frontend.WatchedRows = {13};
  const Status outcome = RunConversion(console, config, Waiting(std::chrono::seconds(2)), paths, area);
  const std::string notice = "Another run is converting " + List().string() + ": waiting for it (at most 2 s)";
  EXPECT_EQ(notices, std::vector<std::string>{notice});
  const std::vector<std::string>& shown = frontend.Rows[13];
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                          [](const std::string& row) { return row.starts_with("Another run is converting"); }));
  ASSERT_FALSE(outcome.Ok());
  EXPECT_EQ(UnchangedListLine(outcome.Failure()),
            "Cannot lock " + List().string() + ": another run held it for the whole wait - the list is unchanged.");
  ExpectFailure(1, List(), before, "Cannot lock ");
  EXPECT_EQ(WorkBytes(), "an older result\r\n");
}

// files.2 is locked only while it takes its copy: a run whose pass finds
// it held converts all the same, and only the copy waits.
TEST_F(LockTest, AHeldWorkFileDoesNotHoldUpThePassAndKeepsItsResult) {
  WriteFile(List(), before);
  WriteFile(paths.WorkFile, "an older result\r\n");
  const RunLock held = Held(RunLock::OnWorkFile(paths.WorkFile, holder, std::chrono::milliseconds(0)));
  EXPECT_EQ(RunWith(Waiting(std::chrono::seconds(2))), 0);
  EXPECT_EQ(ListBytes(), "\x08Header\r\n\x1b[;1m\r\nFILE1.ZIP    [01] \xff First\r\n");
  EXPECT_EQ(WorkBytes(), "an older result\r\n");
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0],
            "Another run is writing the work file " + paths.WorkFile.string() + ": waiting for it (at most 2 s)");
  EXPECT_EQ(notices[1], "Cannot lock " + paths.WorkFile.string() +
                            ": another run held it for the whole wait - the list is converted; the work file keeps "
                            "an older result.");
  EXPECT_NE(ScreenText(console.Screen()).find("DoNe."), std::string::npos);
}

// Runs over different areas share only files.2, and only for its copy:
// with no wait allowed at all, a run beside another area's run converts.
TEST_F(LockTest, RunsOverDifferentAreasDoNotWaitForEachOther) {
  const test_support::ScratchDirectory otherArea;
  WriteFile(otherArea / "FILES.BBS", before);
  const RunLock held = Held(RunLock::OnList(otherArea / "FILES.BBS", holder, std::chrono::milliseconds(0)));
  WriteFile(List(), before);
  EXPECT_EQ(RunWith(Waiting(std::chrono::seconds(0))), 0);
  EXPECT_EQ(WorkBytes(), ListBytes());
  EXPECT_TRUE(notices.empty());
}

// The lock of the area goes with the list's file: two names of one list
// (a link) are one area, and a list replaced meanwhile is locked afresh.
TEST_F(LockTest, TheListsLockIsTakenAgainOnAListReplacedMeanwhile) {
  WriteFile(List(), before);
  std::filesystem::create_symlink(List(), area / "files.bbs.link");
  NoWaiting waiter;
  {
    const RunLock held = Held(RunLock::OnList(area / "files.bbs.link", holder, std::chrono::milliseconds(0)));
    const Result<RunLock> second = RunLock::OnList(List(), waiter, std::chrono::milliseconds(0));
    ASSERT_FALSE(second.Ok());
    EXPECT_EQ(second.Failure().Code, HeldTooLong());
  }
  const RunLock old = Held(RunLock::OnList(List(), holder, std::chrono::milliseconds(0)));
  WriteFile(area / "new", "new list\r\n");
  std::filesystem::rename(area / "new", List());
  EXPECT_TRUE(RunLock::OnList(List(), waiter, std::chrono::milliseconds(0)).Ok());
}

}  // namespace
}  // namespace quill::test

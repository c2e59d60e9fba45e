#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "config/ConfigFile.h"
#include "convert/ConversionScreen.h"
#include "convert/ConversionTestSupport.h"
#include "convert/WorkFileLock.h"
#include "platform/FileDescriptor.h"
#include "screen/ProgramExit.h"
#include "screen/ScreenDump.h"
#include "screen/ScreenModel.h"
#include "support/HeadlessFrontend.h"
#include "support/JoinedRows.h"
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
  const Status outcome = RunConversion(console, config, false, paths, area);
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
  const Status outcome = RunConversion(console, LoadConfig(paths.SettingsFile), false, paths, area);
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
  const int exitCode = RunConversion(console, config, false, paths, disk) ? 0 : 1;
  ExpectFailure(exitCode, disk / "FILES.BBS", big, "Cannot replace ");
  EXPECT_NE((RowText(console.Screen(), 7) + RowText(console.Screen(), 8)).find("No space left on device"),
            std::string::npos);
}

TEST_F(FailureTest, FullDiskInTheColourPassKeepsTheOldList) {
  if (!RunningAsRoot) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const std::filesystem::path disk = scratch / "disk";
  const SmallDisk small(disk, 160);
  if (!small.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  // 40 KB of colour codes: the first pass's copy fits beside the list, the
  // colour pass's (each 4-byte code becomes 9 bytes) does not.
  std::string codes;
  while (codes.size() < 40'000) codes += "@X0C@X0C@X0C@X0C@X0C@X0C@X0C@X0C@X0C\r\n";
  WriteFile(disk / "FILES.BBS", codes);
  const int exitCode = RunConversion(console, config, true, paths, disk) ? 0 : 1;
  ExpectFailure(exitCode, disk / "FILES.BBS", codes, "Cannot replace ", ColourMeter.DoneRow);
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
      static_cast<void>(RunConversion(other, config, true, paths, otherArea.Path()));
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

TEST_F(ConversionTest, ASecondRunWaitsForTheLockAndCtrlBreakStillEndsIt) {
  WriteFile(List(), "Header\r\n");
  HeadlessFrontend holderFrontend;
  VirtualClock holderClock;
  TextConsole holder(holderFrontend, holderClock);
  const Result<WorkFileLock> held = WorkFileLock::Take(holder, paths.WorkFile);
  ASSERT_TRUE(held.Ok());
  frontend.StopAtCheck = 4;
  frontend.Stop = StopRequest::Break;
  try {
    Run();
    ADD_FAILURE() << "the run did not wait for the lock";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.ExitCode, 255);
  }
  EXPECT_EQ(ListBytes(), "Header\r\n");
  EXPECT_EQ(clock.Retraces(), 0);  // still waiting, before the screen was touched
}

}  // namespace
}  // namespace quill::test

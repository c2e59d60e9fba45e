/*
 * Checks loading, deriving and saving of the settings record against real files in a scratch
 * directory made for each test. Many expectations compare the record or the file byte by byte, so
 * a stray write to a field shows up. The save tests also fix what happens around the write:
 * permissions, a symbolic link, missing directories. Where a save is made to fail over an existing
 * file, the old bytes must be unchanged and no extra entry may be left in the directory.
 */
#include "config/ConfigFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/ColourTable.h"
#include "support/FileContent.h"
#include "support/ScratchDirectory.h"

namespace quill {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test_support::ReadBytes;
using test_support::WriteBytes;

class ConfigFileTest : public ::testing::Test {
 protected:
  // The record a load gives; a failed load fails the test.
  static ConfigRecord Loaded(const std::filesystem::path& path) {
    Result<ConfigRecord> loaded = LoadConfig(path);
    // EXPECT, as ASSERT cannot be used in a function that returns a value; after a failed load the
    // test goes on with an empty record.
    EXPECT_TRUE(loaded.Ok()) << loaded.Failure().Message();
    return loaded ? loaded.Value() : ConfigRecord{};
  }
  static Bytes RecordBytes(const ConfigRecord& record) {
    Bytes bytes(ConfigRecordSize);
    std::memcpy(bytes.data(), &record, ConfigRecordSize);
    return bytes;
  }
  // Bytes 1, 2, 3, ... so every offset is told apart.
  static Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    // Starts at 1 so that no byte looks like the zero fill; the sizes used go up to 200, short of
    // offset 255, where the value would wrap to 0.
    for (std::size_t at = 0; at < size; ++at) bytes[at] = static_cast<std::uint8_t>(at + 1);
    return bytes;
  }

  // Must stay declared before dir and file, which are made from it.
  test_support::ScratchDirectory scratch;
  const std::filesystem::path& dir = scratch.Path();
  const std::filesystem::path file = scratch / "quill.cfg";
};

TEST_F(ConfigFileTest, MissingFileGivesTheEmptyRecord) {
  EXPECT_EQ(RecordBytes(Loaded(file)), Bytes(ConfigRecordSize, 0));
}

TEST_F(ConfigFileTest, FileOfAnySizeFillsTheStartAndTheRestStaysZero) {
  // From an empty file to one longer than the record. With 50 bytes, the first 50 are kept and the
  // rest are zero; of 200, those past ConfigRecordSize are dropped.
  for (const std::size_t size : {std::size_t{0}, std::size_t{50}, std::size_t{107}, std::size_t{200}}) {
    SCOPED_TRACE(size);
    WriteBytes(file, Pattern(size));
    const ConfigRecord record = Loaded(file);
    Bytes expected = Pattern(std::min(size, ConfigRecordSize));
    expected.resize(ConfigRecordSize, 0);
    EXPECT_EQ(RecordBytes(record), expected);
  }
}

// Settings that are there but are no file to read are an error, not "no
// settings": and nothing waits on them (a FIFO would block an open).
TEST_F(ConfigFileTest, APathThatIsNoRegularFileIsRefusedWithoutWaiting) {
  struct Case {
    const char* Name;
    void (*Make)(const std::filesystem::path& at);
  };
  const Case cases[] = {
      {"directory", [](const std::filesystem::path& at) { std::filesystem::create_directory(at); }},
      {"FIFO", [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
      {"device through a link",
       [](const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/zero", at); }},
      {"socket",
       [](const std::filesystem::path& at) {
         const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         // The address has a small fixed array for the path, and strcpy does not check it;
         // strictly less leaves room for the closing zero.
         ASSERT_LT(at.string().size(), sizeof address.sun_path);
         std::strcpy(address.sun_path, at.c_str());
         // Binding is what creates the socket's entry, and the entry stays after the close.
         ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
         ::close(socket);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case needs the path free. remove_all takes away a link itself and not the device it
    // points to.
    std::filesystem::remove_all(file);
    c.Make(file);
    const Result<ConfigRecord> loaded = LoadConfig(file);
    ASSERT_FALSE(loaded.Ok());
    EXPECT_EQ(loaded.Failure().Message(), "Cannot read the settings file " + file.string() + ": Not a regular file");
  }
}

// The link is there but its target is not, and that counts as no settings: zeros, where the cases
// above give an error.
TEST_F(ConfigFileTest, ADanglingLinkIsAMissingFile) {
  std::filesystem::create_symlink(dir / "elsewhere.cfg", file);
  EXPECT_EQ(RecordBytes(Loaded(file)), Bytes(ConfigRecordSize, 0));
}

TEST_F(ConfigFileTest, OverLongLengthsReadAsTheFieldSizes) {
  Bytes bytes(ConfigRecordSize, 'x');
  // Lengths come from the file and may exceed their fields: 200 must read as 72 and 9 as 2, or the
  // text would run on into the fields behind it.
  bytes[0] = 200;  // SeparatorText length
  bytes[74] = 9;   // SeparatorCode length
  WriteBytes(file, bytes);
  const ConfigRecord record = Loaded(file);
  EXPECT_EQ(record.SeparatorText().size(), 72u);
  EXPECT_EQ(record.SeparatorText(), std::string(72, 'x'));
  EXPECT_EQ(record.SeparatorCode().size(), 2u);
}

TEST_F(ConfigFileTest, DeriveCodesFollowsTheColourTable) {
  struct Case {
    std::uint8_t ScreenColour;
    std::uint8_t AnsiIndex;
    const char* Code;
  };
  // The code is 30 plus the ANSI index, in digits: screen colour 3 has index 6 and so "36".
  const Case cases[] = {{2, 2, "32"}, {3, 6, "36"},  {4, 1, "31"}, {5, 5, "35"},
                        {9, 4, "34"}, {14, 3, "33"}, {15, 7, "37"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.ScreenColour});
    ConfigRecord record;
    record.SetSeparatorCode("99");
    record.SeparatorAttr = c.ScreenColour;
    for (int k = 1; k <= ConfigRecord::PcbColours; ++k) {
      record.ColourMap(k) = c.ScreenColour;
      record.AnsiMap(k) = 2;
    }
    DeriveCodes(record);
    EXPECT_EQ(record.SeparatorCode(), c.Code);
    EXPECT_EQ(record.SeparatorCodeLength, 2);
    for (int k = 1; k <= ConfigRecord::PcbColours; ++k) EXPECT_EQ(record.AnsiMap(k), c.AnsiIndex) << k;
  }
}

TEST_F(ConfigFileTest, ColoursOutsideTheTableLeaveTheDerivedFieldsAlone) {
  // None of these derives anything; 16 and 255 also lie past what four bits of colour can hold.
  for (const std::uint8_t colour : {0, 1, 7, 8, 10, 16, 255}) {
    SCOPED_TRACE(int{colour});
    ConfigRecord record;
    record.SetSeparatorCode("3");  // an odd leftover is kept as it is
    record.SeparatorAttr = colour;
    record.ColourMap(1) = colour;
    record.AnsiMap(1) = 6;
    record.ColourMap(15) = 9;  // a chosen colour beside it still derives
    DeriveCodes(record);
    EXPECT_EQ(record.SeparatorCode(), "3");
    EXPECT_EQ(record.AnsiMap(1), 6);
    EXPECT_EQ(record.AnsiMap(15), 4);
  }
}

TEST_F(ConfigFileTest, SaveWritesTheDerivedRecordWhole) {
  ConfigRecord record;
  record.SetSeparatorText("-=*=-");
  record.SeparatorAttr = 14;
  record.ColourMap(3) = 9;
  record.AnsiMap(3) = 2;
  const Status result = SaveConfig(record, file);
  ASSERT_TRUE(result.Ok()) << result.Failure().Message();
  EXPECT_EQ(record.SeparatorCode(), "33");  // the caller's record holds the derived fields
  EXPECT_EQ(record.AnsiMap(3), 4);
  EXPECT_EQ(ReadBytes(file), RecordBytes(record));
  // Nothing but the settings file is left in the directory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

// The offsets: 0 the text's length, 1 to 72 the text, 73 SeparatorAttr, 74 the code's length, 75
// and 76 the code, 77 to 91 ColourMap[1..15], 92 to 106 AnsiMap[1..15].
TEST_F(ConfigFileTest, SaveAfterLoadWritesBackTheLoadedBytesExceptTheDerivedOnes) {
  Bytes stored = Pattern(200);  // a long file: the save shortens it to one record
  stored[0] = 10;
  stored[73] = 5;  // SeparatorAttr magenta
  stored[74] = 2;
  // Clears ColourMap[1..15]. 0 derives nothing, so only the two entries set next change their
  // AnsiMap bytes.
  for (int k = 1; k <= 15; ++k) stored[static_cast<std::size_t>(76 + k)] = 0;
  stored[77] = 3;   // ColourMap[1] cyan
  stored[91] = 15;  // ColourMap[15] white
  WriteBytes(file, stored);

  ConfigRecord record = Loaded(file);
  ASSERT_TRUE(SaveConfig(record, file).Ok());

  Bytes expected(stored.begin(), stored.begin() + ConfigRecordSize);
  expected[75] = '3';
  expected[76] = '5';
  expected[92] = 6;   // AnsiMap[1] from cyan
  expected[106] = 7;  // AnsiMap[15] from white
  // AnsiMap[2..14] keep the loaded bytes: their ColourMap entries are 0.
  EXPECT_EQ(ReadBytes(file), expected);
}

TEST_F(ConfigFileTest, SaveKeepsAnExistingFilesPermissionsAndGivesANewOneTheUmasks) {
  ConfigRecord record;
  // Set for the whole process, so the result does not hang on the caller's mask: 0666 less 022 is
  // 0644. It is put back at the end.
  const mode_t oldMask = umask(022);
  ASSERT_TRUE(SaveConfig(record, file).Ok());
  struct stat status {};
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);

  // Tighter than the mask would give, so a save that made the file anew with default permissions
  // would show 0644 here.
  ASSERT_EQ(chmod(file.c_str(), 0600), 0);
  ASSERT_TRUE(SaveConfig(record, file).Ok());
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  umask(oldMask);
}

// QUILL_ROOT's quill.cfg linked to an emulator's drive: the shared file
// is the one that changes.
TEST_F(ConfigFileTest, SaveThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink) {
  std::filesystem::create_directory(dir / "drive_c");
  const std::filesystem::path shared = dir / "drive_c" / "QUILL.CFG";
  WriteBytes(shared, Pattern(ConfigRecordSize));
  ASSERT_EQ(chmod(shared.c_str(), 0640), 0);
  // The target is relative, so it counts from the link's directory and not from the working
  // directory.
  std::filesystem::create_symlink("drive_c/QUILL.CFG", file);
  ConfigRecord record = Loaded(file);
  record.SeparatorAttr = 15;
  ASSERT_TRUE(SaveConfig(record, file).Ok());
  // A rename onto the link's own path would put a regular file in its place and leave the shared
  // file as it was.
  EXPECT_TRUE(std::filesystem::is_symlink(file));
  EXPECT_EQ(std::filesystem::read_symlink(file), "drive_c/QUILL.CFG");
  EXPECT_EQ(ReadBytes(shared), RecordBytes(record));
  struct stat status {};
  ASSERT_EQ(stat(shared.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "drive_c"), {}), 1);
}

TEST_F(ConfigFileTest, SaveCreatesMissingDirectoriesPrivately) {
  const std::filesystem::path nested = dir / "config" / "quill" / "quill.cfg";
  ConfigRecord record;
  ASSERT_TRUE(SaveConfig(record, nested).Ok());
  EXPECT_EQ(ReadBytes(nested).size(), ConfigRecordSize);
  for (const std::filesystem::path& made : {dir / "config", dir / "config" / "quill"}) {
    struct stat status {};
    ASSERT_EQ(stat(made.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u) << made;
  }
}

TEST_F(ConfigFileTest, SaveWithoutCreatingLeavesAMissingDirectoryMissing) {
  // A QUILL_ROOT that is not there stands for a drive that is not there.
  const std::filesystem::path missing = dir / "drive_c" / "quill.cfg";
  ConfigRecord record;
  // The false tells the save not to make directories, so the failure is ENOENT and drive_c must
  // not appear.
  const Status result = SaveConfig(record, missing, false);
  EXPECT_FALSE(result.Ok());
  EXPECT_NE(result.Failure().Message().find(std::strerror(ENOENT)), std::string::npos) << result.Failure().Message();
  EXPECT_FALSE(std::filesystem::exists(dir / "drive_c"));
}

TEST_F(ConfigFileTest, SaveUnderARegularFileFailsWithTheReason) {
  const std::filesystem::path blocker = dir / "plain";
  WriteBytes(blocker, Bytes{1, 2, 3});
  ConfigRecord record;
  // The parent is a file, so the reason is ENOTDIR, and the file in the way must keep its bytes.
  const Status result = SaveConfig(record, blocker / "quill.cfg");
  EXPECT_FALSE(result.Ok());
  EXPECT_NE(result.Failure().Message().find(std::strerror(ENOTDIR)), std::string::npos) << result.Failure().Message();
  EXPECT_EQ(ReadBytes(blocker), (Bytes{1, 2, 3}));
}

TEST_F(ConfigFileTest, FailedSaveInAReadOnlyDirectoryLeavesTheOldFileIntact) {
  const Bytes old = Pattern(ConfigRecordSize);
  WriteBytes(file, old);
  // The old file itself stays writable. The save still has to fail, as it needs to make a new file
  // in the directory.
  ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
  // Root writes through permission bits; the test means nothing then.
  const std::filesystem::path probe = dir / "probe";
  if (const int fd = open(probe.c_str(), O_CREAT | O_WRONLY, 0600); fd >= 0) {
    close(fd);
    unlink(probe.c_str());
    GTEST_SKIP() << "permission bits do not stop writes here (running as root)";
  }
  ConfigRecord record;
  record.SeparatorAttr = 2;
  const Status result = SaveConfig(record, file);
  EXPECT_FALSE(result.Ok());
  EXPECT_NE(result.Failure().Message().find(std::strerror(EACCES)), std::string::npos) << result.Failure().Message();
  EXPECT_EQ(ReadBytes(file), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // no temporary left
}

TEST_F(ConfigFileTest, WriteThatRunsOutOfSpaceLeavesTheOldFileIntact) {
  // A file size limit below one record makes the write fail half-way, as a
  // full disk would; unlike permission bits it holds for root as well.
  const Bytes old = Pattern(ConfigRecordSize);
  WriteBytes(file, old);
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Past the limit the system sends SIGXFSZ, which ends the process by default; ignored, it lets
  // the write fail with EFBIG.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tight = saved;
  // Only the soft limit is lowered; a lowered hard one could not be raised again without
  // privileges.
  tight.rlim_cur = 50;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  ConfigRecord record;
  record.SeparatorAttr = 2;
  const Status result = SaveConfig(record, file);
  // Put back before the checks, since the limit holds for the whole process, and so for whatever
  // else the test program writes.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(result.Ok());
  EXPECT_NE(result.Failure().Message().find(std::strerror(EFBIG)), std::string::npos) << result.Failure().Message();
  EXPECT_EQ(ReadBytes(file), old);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // no temporary left
}

TEST_F(ConfigFileTest, FailedRenameRemovesTheTemporaryFile) {
  // The settings path names a non-empty directory: everything succeeds up
  // to the rename, which cannot replace it.
  std::filesystem::create_directories(file / "inside");
  ConfigRecord record;
  const Status result = SaveConfig(record, file);
  EXPECT_FALSE(result.Ok());
  EXPECT_EQ(result.Failure().Code, MakeErrorCode(FileProblem::NotARegularFile));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"quill.cfg"});
}

}  // namespace
}  // namespace quill

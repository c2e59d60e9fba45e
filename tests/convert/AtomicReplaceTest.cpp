/*
 * Replaces real files in a scratch directory and checks what is left on disk: content, permission
 * bits, symbolic links and directory entries. A replacement is built on its target path, hands its
 * temporary file to a LineWriter and takes the target's place only at Commit, once the writer has
 * finished; dropped before that, it leaves the target as it was. The last tests drive LineWriter
 * alone, for its line ends and for how a full device shows in WriteLine, Error and Finish.
 */
#include "convert/AtomicReplace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "convert/ConversionTestSupport.h"
#include "convert/FileError.h"
#include "convert/LineWriter.h"

namespace quill::test {
namespace {

// Finish comes before Commit because lines may still sit in the writer's buffer. A failed ASSERT
// leaves only this helper, without the commit, so the caller goes on and its content check fails
// as well.
void WriteAndCommit(AtomicReplace& replacement, std::string_view line) {
  LineWriter writer(replacement.TakeFile());
  ASSERT_TRUE(writer.WriteLine(line));
  ASSERT_EQ(writer.Finish(LineWriter::Durability::Synced), 0);
  replacement.Commit();
}

TEST(AtomicReplaceTest, NewContentKeepsThePermissionBits) {
  const test_support::ScratchDirectory scratch;
  const std::filesystem::path list = scratch / "FILES.BBS";
  WriteFile(list, "old\r\n");
  ASSERT_EQ(::chmod(list.c_str(), 0640), 0);
  AtomicReplace replacement(list);
  WriteAndCommit(replacement, "new");
  EXPECT_EQ(ReadFile(list), "new\r\n");
  struct stat status {};
  ASSERT_EQ(::stat(list.c_str(), &status), 0);
  // The mask drops the file type from st_mode but keeps the set-id and sticky bits, so an extra
  // one of those fails the check too.
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(scratch.Path()), (std::vector<std::string>{"FILES.BBS"}));
}

TEST(AtomicReplaceTest, ASymbolicLinkStaysAndTheFileItPointsToIsReplaced) {
  const test_support::ScratchDirectory scratch;
  std::filesystem::create_directory(scratch / "real");
  std::filesystem::create_directory(scratch / "area");
  WriteFile(scratch / "real" / "FILES.BBS", "old\r\n");
  // The link text is relative to the link's own directory, area, and not to the directory the test
  // runs in.
  std::filesystem::create_symlink("../real/FILES.BBS", scratch / "area" / "FILES.BBS");
  AtomicReplace replacement(scratch / "area" / "FILES.BBS");
  WriteAndCommit(replacement, "new");
  EXPECT_TRUE(std::filesystem::is_symlink(scratch / "area" / "FILES.BBS"));
  EXPECT_EQ(std::filesystem::read_symlink(scratch / "area" / "FILES.BBS"), "../real/FILES.BBS");
  EXPECT_EQ(ReadFile(scratch / "real" / "FILES.BBS"), "new\r\n");
  EXPECT_EQ(Entries(scratch / "real"), (std::vector<std::string>{"FILES.BBS"}));
}

TEST(AtomicReplaceTest, ADroppedReplacementRemovesItsFileAndLeavesTheTarget) {
  const test_support::ScratchDirectory scratch;
  const std::filesystem::path list = scratch / "FILES.BBS";
  WriteFile(list, "old\r\n");
  {
    // Leaving this block destroys the writer first and then the replacement, with no Commit in
    // between.
    AtomicReplace replacement(list);
    LineWriter writer(replacement.TakeFile());
    ASSERT_TRUE(writer.WriteLine("half"));
    ASSERT_TRUE(std::filesystem::exists(replacement.TemporaryFile()));
    ASSERT_EQ(replacement.TemporaryFile().parent_path(), scratch.Path());
  }
  EXPECT_EQ(ReadFile(list), "old\r\n");
  EXPECT_EQ(Entries(scratch.Path()), (std::vector<std::string>{"FILES.BBS"}));
}

TEST(AtomicReplaceTest, AMissingTargetIsRefusedWithItsReason) {
  const test_support::ScratchDirectory scratch;
  try {
    AtomicReplace replacement(scratch / "FILES.BBS");
    ADD_FAILURE() << "no error";
  } catch (const FileError& error) {
    EXPECT_EQ(error.Errno, ENOENT);
    EXPECT_NE(error.Message().find("FILES.BBS: No such file or directory"), std::string::npos) << error.Message();
  }
  EXPECT_TRUE(Entries(scratch.Path()).empty());
}

TEST(LineWriterTest, EveryLineEndsInCrLfWhateverItsLength) {
  const test_support::ScratchDirectory scratch;
  const std::filesystem::path file = scratch / "out";
  const std::string huge(600'000, 'x');  // longer than the buffer
  LineWriter writer(FileDescriptor(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)));
  // The LF inside the last line passes through as it is; only the end of a line gets CR LF, and an
  // empty line becomes a bare CR LF.
  for (const std::string_view line : {std::string_view("a"), std::string_view(""), std::string_view(huge), std::string_view("b\nc")}) {
    ASSERT_TRUE(writer.WriteLine(line));
  }
  ASSERT_EQ(writer.Finish(LineWriter::Durability::Buffered), 0);
  EXPECT_EQ(ReadFile(file), "a\r\n\r\n" + huge + "\r\nb\nc\r\n");
}

TEST(LineWriterTest, AFullDeviceIsReportedAndTheFailureSticks) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  LineWriter writer(FileDescriptor(::open("/dev/full", O_WRONLY)));
  // Buffered lines fail at the latest when the buffer goes out.
  bool accepted = true;
  // At 21 bytes a line with its CR LF, the loop offers up to 2.1 MB, more than the buffer holds,
  // so a refusal must come before it runs out.
  for (int line = 0; line < 100'000 && accepted; ++line) accepted = writer.WriteLine("some line of a list");
  EXPECT_FALSE(accepted);
  EXPECT_EQ(writer.Error(), ENOSPC);
  EXPECT_FALSE(writer.WriteLine("more"));
  EXPECT_EQ(writer.Finish(LineWriter::Durability::Buffered), ENOSPC);
}

TEST(LineWriterTest, AFailureAtTheEndShowsInFinish) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  LineWriter writer(FileDescriptor(::open("/dev/full", O_WRONLY)));
  // One short line stays in the buffer, so it is accepted although the device takes nothing.
  ASSERT_TRUE(writer.WriteLine("one short line"));
  EXPECT_EQ(writer.Finish(LineWriter::Durability::Buffered), ENOSPC);
}

}  // namespace
}  // namespace quill::test

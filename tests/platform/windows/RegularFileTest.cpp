/*
 * Checks on a real Windows disk which paths count as regular files, how missing parent directories
 * are made, and how names pass between UTF-8 and wide characters. Failures are compared by code or
 * path as well as by success, since callers may tell a missing file from one of the wrong kind.
 */
#include "platform/RegularFile.h"

#include <gtest/gtest.h>

#include "platform/Directories.h"
#include "platform/Utf8Path.h"
#include "support/FileContent.h"
#include "support/ScratchDirectory.h"

namespace quill {
namespace {

TEST(WindowsRegularFileTest, ReadsFilesAndRefusesWhatIsNoFile) {
  const test_support::ScratchDirectory scratch;
  test_support::WriteFile(scratch / "files.bbs", std::string(3 << 20, 'x') + "end");
  std::filesystem::create_directory(scratch / "AREA");
  // NTFS knows no case: any spelling names the list.
  EXPECT_TRUE(IsRegularFile(scratch / "FILES.BBS"));
  EXPECT_FALSE(IsRegularFile(scratch / "AREA"));
  // NUL names a device in whatever directory it is used, so it opens like a file without being
  // one.
  EXPECT_FALSE(IsRegularFile("NUL"));
  EXPECT_EQ(StoredSpelling(scratch / "FILES.BBS"), scratch / "files.bbs");
  // With nothing on disk to take the spelling from, the path comes back as it was given.
  EXPECT_EQ(StoredSpelling(scratch / "NONE.BBS"), scratch / "NONE.BBS");
  const Result<std::string> whole = ReadWholeFile(scratch / "Files.Bbs");
  ASSERT_TRUE(whole.Ok()) << whole.Failure().Message();
  // 3 << 20 is 3145728 bytes of 'x', and "end" makes 3145731. The size and the last four bytes
  // together would show a read that stopped early.
  EXPECT_EQ(whole.Value().size(), (3u << 20) + 3);
  EXPECT_TRUE(whole.Value().ends_with("xend"));

  for (const std::filesystem::path& refused : {scratch / "AREA", std::filesystem::path("NUL")}) {
    const Result<FileDescriptor> file = OpenRegularFile(refused);
    ASSERT_FALSE(file.Ok()) << refused;
    EXPECT_EQ(file.Failure().Code, MakeErrorCode(FileProblem::NotARegularFile)) << refused;
  }
  const Result<FileDescriptor> missing = OpenRegularFile(scratch / "none.bbs");
  ASSERT_FALSE(missing.Ok());
  // The errc value is a portable condition, so a Windows error code that maps to it compares
  // equal.
  EXPECT_EQ(missing.Failure().Code, std::errc::no_such_file_or_directory);
}

TEST(WindowsDirectoriesTest, MakesEveryMissingLevelAndNamesAFileInTheWay) {
  const test_support::ScratchDirectory scratch;
  const std::filesystem::path settings = scratch / PathFromUtf8("Jos\xC3\xA9") / "quill" / "quill.cfg";
  ASSERT_TRUE(CreateParentDirectories(settings).Ok());
  EXPECT_TRUE(std::filesystem::is_directory(settings.parent_path()));
  // Directories that already exist are a success, so the call can be repeated.
  EXPECT_TRUE(CreateParentDirectories(settings).Ok());

  test_support::WriteFile(scratch / "file", "x");
  const Status blocked = CreateParentDirectories(scratch / "file" / "quill" / "quill.cfg");
  ASSERT_FALSE(blocked.Ok());
  // The error names the level that blocks the way, not the full path asked for.
  EXPECT_EQ(blocked.Failure().Path, scratch / "file");
  EXPECT_EQ(blocked.Failure().Code, std::errc::not_a_directory);
}

// The emoji lies above U+FFFF: four bytes in UTF-8, a surrogate pair in the wide path. Both
// directions have to treat the pair as one character.
TEST(WindowsUtf8PathTest, NamesGoBothWaysWithoutTheAnsiCodePage) {
  const std::string name = "\xE2\x98\xBA \xC3\xA9\xF0\x9F\x98\x80";  // "☺ é😀"
  const std::filesystem::path path = PathFromUtf8(name);
  EXPECT_EQ(path.native(), L"\u263A \u00E9\U0001F600");
  EXPECT_EQ(PathToUtf8(path), name);
  // An unpaired surrogate, which NTFS allows, still gives a message.
  EXPECT_EQ(PathToUtf8(std::filesystem::path(std::wstring(1, L'\xD800'))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace quill

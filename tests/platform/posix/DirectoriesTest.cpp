/*
 * Checks that the directories above a file are made when missing, without making the file itself,
 * and that a failure names the path in the way. The fixture gives each test a fresh scratch
 * directory.
 */
#include "platform/Directories.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "support/ScratchDirectory.h"

namespace quill {
namespace {

class DirectoriesTest : public ::testing::Test {
 protected:
  static mode_t Mode(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
  }
  test_support::ScratchDirectory scratch;
  // Refers into scratch, so it must be declared after it: members are initialised in order of
  // declaration.
  const std::filesystem::path& dir = scratch.Path();
};

TEST_F(DirectoriesTest, MakesEveryMissingLevelWithMode0700AndLeavesExistingOnesAlone) {
  // 0755 differs from the 0700 of new levels, so a changed mode would show.
  ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
  const mode_t oldMask = umask(0);  // 0700 must not depend on a lax umask
  const Status made = CreateParentDirectories(dir / "a" / "b" / "quill.cfg");
  umask(oldMask);
  ASSERT_TRUE(made.Ok()) << made.Failure().Message();
  EXPECT_EQ(Mode(dir), 0755u);
  EXPECT_EQ(Mode(dir / "a"), 0700u);
  EXPECT_EQ(Mode(dir / "a" / "b"), 0700u);
  EXPECT_FALSE(std::filesystem::exists(dir / "a" / "b" / "quill.cfg"));
  // A second call finds everything in place.
  EXPECT_TRUE(CreateParentDirectories(dir / "a" / "b" / "quill.cfg").Ok());
}

TEST_F(DirectoriesTest, AFileInTheWayIsReportedByItsName) {
  std::ofstream(dir / "a") << "x";
  const Status made = CreateParentDirectories(dir / "a" / "b" / "quill.cfg");
  ASSERT_FALSE(made.Ok());
  // The message names a, the level that blocks, not a/b, which could not be made.
  EXPECT_EQ(made.Failure().Message(), "Cannot create the directory " + (dir / "a").string() + ": Not a directory");
}

TEST_F(DirectoriesTest, ABareFileNameNeedsNoDirectory) {
  EXPECT_TRUE(CreateParentDirectories("quill.cfg").Ok());
  EXPECT_EQ(DirectoryOf("quill.cfg"), ".");
  EXPECT_EQ(DirectoryOf("/a/b/quill.cfg"), "/a/b");
}

}  // namespace
}  // namespace quill

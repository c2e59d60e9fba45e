// The walk's one rule for every link on a path, in a directory part or at
// its end: followed when root, this user or the owner of what it leads to
// made it. And as root, a hard-linked file that is not its directory
// owner's is not opened.

#include "platform/FilePlace.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/RegularFile.h"
#include "support/FileContent.h"
#include "support/OtherUser.h"
#include "support/ScratchDirectory.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;
using test_support::GiveTo;
using test_support::WriteFile;

// Puts a link in the middle of the path, area/sub, and sometimes a second link behind it, then
// asks for the file below. FilePlace::Find and OpenRegularFile must give the same answer in every
// case.
TEST(FilePlaceTest, ADirectoryLinkIsFollowedOnlyWhenItsOwnerMaySendUsThere) {
  if (!test_support::CanGiveFilesAway()) GTEST_SKIP() << "giving files to nobody needs root";
  const uid_t other = test_support::OtherUser();
  struct Case {
    const char* Name;
    uid_t Link;
    uid_t Target;                // the directory it leads to
    std::optional<uid_t> Inner;  // a second link on the way, and whose
    bool Followed;
  };
  // The rule holds for each link on the way. Root's own link does not vouch for another user's
  // link behind it, and another user's link is not excused by passing through a link of root's.
  const Case cases[] = {
      {"root's link to another user's directory", 0, other, std::nullopt, true},
      {"another user's link to their own directory", other, other, std::nullopt, true},
      {"another user's link to root's directory", other, 0, std::nullopt, false},
      {"another user's link through root's link to root's directory", other, 0, 0u, false},
      {"root's link through another user's link to root's directory", 0, 0, other, false},
      {"another user's link through their own link to their directory", other, other, other, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const test_support::ScratchDirectory scratch;
    const fs::path target = scratch / "target";
    fs::create_directory(target);
    WriteFile(target / "FILES.BBS", "list\r\n");
    GiveTo(target, c.Target);
    // The list gets the same owner as its directory, so that only the links can decide the
    // outcome.
    GiveTo(target / "FILES.BBS", c.Target);
    fs::path leadsTo = target;
    if (c.Inner) {
      fs::create_directory_symlink(target, scratch / "inner");
      GiveTo(scratch / "inner", *c.Inner);
      // With an inner link the way is area/sub, inner, target; without one area/sub leads straight
      // to the target.
      leadsTo = scratch / "inner";
    }
    fs::create_directory(scratch / "area");
    fs::create_directory_symlink(leadsTo, scratch / "area" / "sub");
    GiveTo(scratch / "area" / "sub", c.Link);
    const fs::path path = scratch / "area" / "sub" / "FILES.BBS";
    const Result<FilePlace> place = FilePlace::Find(path, ErrorAction::Read);
    const Result<FileDescriptor> opened = OpenRegularFile(path);
    EXPECT_EQ(place.Ok(), c.Followed);
    EXPECT_EQ(opened.Ok(), c.Followed);
    if (c.Followed) {
      ASSERT_TRUE(place.Ok()) << place.Failure().Message();
      // The resolved path has the links replaced by what they lead to, so neither area/sub nor
      // inner appears in it.
      EXPECT_EQ(place.Value().Resolved(), target / "FILES.BBS");
      EXPECT_EQ(place.Value().Kind(), FileKind::Regular);
    } else {
      ASSERT_FALSE(place.Ok());
      EXPECT_TRUE(IsForeignLink(place.Failure().Code));
      // The message names the first link that may not be followed: area/sub when another user owns
      // it, otherwise the inner one, as in the case where root's link leads to another user's.
      const fs::path refused = c.Link != 0 && c.Link == other ? scratch / "area" / "sub" : scratch / "inner";
      EXPECT_EQ(place.Failure().Message(),
                "Cannot read " + refused.string() + ": " + test_support::RefusedLinkOfOtherUser());
      // A refused link is an error here too; it must not pass for a file that is merely missing.
      EXPECT_EQ(KindOf(path).Ok(), false);
    }
  }
}

TEST(FilePlaceTest, AsRootAHardLinkedFileThatIsNotItsDirectorysOwnersIsNotOpened) {
  if (!test_support::CanGiveFilesAway()) GTEST_SKIP() << "giving files to nobody needs root";
  const uid_t other = test_support::OtherUser();
  const test_support::ScratchDirectory scratch;
  const fs::path area = scratch / "area";
  fs::create_directory(area);
  // The directory is the other user's while the file linked into it stays root's; that difference
  // is what the check goes by.
  GiveTo(area, other);
  WriteFile(scratch / "secret", "root only\n");
  ::chmod((scratch / "secret").c_str(), 0600);
  // A hard link has no owner of its own to judge, unlike a symbolic one: the file under the new
  // name is still root's, with its 0600 bits.
  fs::create_hard_link(scratch / "secret", area / "FILES.BBS");
  const Result<FileDescriptor> foreign = OpenRegularFile(area / "FILES.BBS");
  ASSERT_FALSE(foreign.Ok());
  EXPECT_EQ(foreign.Failure().Code, MakeErrorCode(FileProblem::ForeignHardLink));

  WriteFile(area / "OWN.BBS", "theirs\r\n");
  GiveTo(area / "OWN.BBS", other);
  // This file has a second name as well, but it belongs to the owner of its directory, so the
  // number of names alone is no reason to refuse it.
  fs::create_hard_link(area / "OWN.BBS", area / "SAME.BBS");
  EXPECT_TRUE(OpenRegularFile(area / "OWN.BBS").Ok());
}

TEST(FilePlaceTest, MissingPartsAndParentsToMake) {
  const test_support::ScratchDirectory scratch;
  // A directory missing on the way counts as a missing file and not as a failure.
  const Result<FileKind> missing = KindOf(scratch / "none" / "FILES.BBS");
  ASSERT_TRUE(missing.Ok());
  EXPECT_EQ(missing.Value(), FileKind::Missing);
  // Makes the directories a and b but not files.2, so the kind found is still Missing.
  const Result<FilePlace> made =
      FilePlace::Find(scratch / "a" / "b" / "files.2", ErrorAction::MakeDirectory, FilePlace::Parents::Create);
  ASSERT_TRUE(made.Ok()) << made.Failure().Message();
  EXPECT_EQ(made.Value().Kind(), FileKind::Missing);
  // The new directory is open to its owner alone: owner_all is 0700.
  EXPECT_EQ(fs::status(scratch / "a" / "b").permissions(), fs::perms::owner_all);
  // A plain file standing where a directory is needed is a failure, unlike a part that is missing.
  WriteFile(scratch / "file", "x");
  const Result<FilePlace> blocked = FilePlace::Find(scratch / "file" / "files.2", ErrorAction::Read);
  ASSERT_FALSE(blocked.Ok());
  EXPECT_EQ(blocked.Failure().Message(),
            "Cannot read " + (scratch / "file" / "files.2").string() + ": Not a directory");
}

}  // namespace
}  // namespace quill::test

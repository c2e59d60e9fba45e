/*
 * Replaces real files in scratch directories and checks what changes and what must not. Begin
 * checks the target and makes a temporary file beside it, OpenForWriting gives the descriptor to
 * fill, and Commit puts the new file in the target's place; a replacement dropped before that
 * removes its temporary file. Most checks compare a directory's complete listing, so a leftover
 * temporary file fails them as surely as wrong content does.
 */
#include "platform/AtomicReplace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "platform/WriteAll.h"
#include "support/FileContent.h"
#include "support/OtherUser.h"
#include "support/ScratchDirectory.h"

namespace quill {
namespace {

using test_support::Entries;
using test_support::ReadFile;
using test_support::WriteFile;

// Throws on failure because the ASSERT macros work only in functions that return void; an
// exception ends the test all the same. Tests that expect a refusal call AtomicReplace::Begin
// themselves.
AtomicReplace Begin(const std::filesystem::path& target,
                    AtomicReplace::Existing existing = AtomicReplace::Existing::Required) {
  Result<AtomicReplace> replacement = AtomicReplace::Begin(target, existing);
  if (!replacement) throw std::runtime_error(replacement.Failure().Message());
  return std::move(replacement).Value();
}

// Takes a replacement through the steps after Begin, in the order they need: open, write, close,
// commit. A failed ASSERT leaves this helper only, and the calling test goes on to its own checks.
void WriteAndCommit(AtomicReplace& replacement, std::string_view content) {
  Result<FileDescriptor> file = replacement.OpenForWriting();
  ASSERT_TRUE(file.Ok());
  // WriteAll and Close give back an error that counts as true, so false is success here.
  ASSERT_FALSE(WriteAll(file.Value().Get(), content));
  // Closed before Commit, so that an error which shows only on closing is seen while the target
  // still has its old content.
  ASSERT_FALSE(file.Value().Close());
  const Status committed = replacement.Commit();
  ASSERT_TRUE(committed.Ok()) << committed.Failure().Message();
}

mode_t Mode(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0);
  // Drops the file type and keeps the permission bits with set-user, set-group and sticky: 0100640
  // becomes 0640.
  return status.st_mode & 07777;
}

TEST(AtomicReplaceTest, NewContentKeepsThePermissionBits) {
  const test_support::ScratchDirectory scratch;
  const std::filesystem::path list = scratch / "FILES.BBS";
  WriteFile(list, "old\r\n");
  // Set with chmod, which the umask does not touch, so the expected 0640 is the same wherever the
  // test runs.
  ASSERT_EQ(::chmod(list.c_str(), 0640), 0);
  AtomicReplace replacement = Begin(list);
  EXPECT_FALSE(replacement.TargetHasOtherNames());
  WriteAndCommit(replacement, "new\r\n");
  EXPECT_EQ(ReadFile(list), "new\r\n");
  EXPECT_EQ(Mode(list), 0640u);
  // The replacement is still alive at this point, so it was Commit and not the destructor that
  // left no temporary file behind.
  EXPECT_EQ(Entries(scratch.Path()), (std::vector<std::string>{"FILES.BBS"}));
}

// Writing through FILES.BBS must follow both links to the real file. A rename onto the name that
// was given would put a plain file where the link stood.
TEST(AtomicReplaceTest, ASymbolicLinkStaysAndTheFileItPointsToIsReplaced) {
  const test_support::ScratchDirectory scratch;
  std::filesystem::create_directory(scratch / "real");
  std::filesystem::create_directory(scratch / "area");
  WriteFile(scratch / "real" / "FILES.BBS", "old\r\n");
  // A chain of two links, the second relative to its own directory.
  std::filesystem::create_symlink("../real/FILES.BBS", scratch / "area" / "LINK.BBS");
  std::filesystem::create_symlink("LINK.BBS", scratch / "area" / "FILES.BBS");
  AtomicReplace replacement = Begin(scratch / "area" / "FILES.BBS");
  // A relative link is read from the directory that holds it, and the parts are joined as they
  // stand: the ".." is kept, not folded away.
  EXPECT_EQ(replacement.Target(), scratch / "area" / "../real/FILES.BBS");
  WriteAndCommit(replacement, "new\r\n");
  EXPECT_EQ(std::filesystem::read_symlink(scratch / "area" / "FILES.BBS"), "LINK.BBS");
  EXPECT_EQ(std::filesystem::read_symlink(scratch / "area" / "LINK.BBS"), "../real/FILES.BBS");
  EXPECT_EQ(ReadFile(scratch / "real" / "FILES.BBS"), "new\r\n");
  // The replacement took place in the directory of the real file, and nothing but that file is
  // left there.
  EXPECT_EQ(Entries(scratch / "real"), (std::vector<std::string>{"FILES.BBS"}));
}

TEST(AtomicReplaceTest, AnOptionalTargetIsMadeWithTheUmasksBits) {
  const test_support::ScratchDirectory scratch;
  // Mask 027 takes write from the group and everything from others, so the usual 0666 of a new
  // file becomes 0640.
  const mode_t oldMask = ::umask(027);
  // The mask is put back before anything is written, so the bits must be settled in Begin. It
  // belongs to the whole process, and other tests should not inherit it.
  AtomicReplace replacement = Begin(scratch / "quill.cfg", AtomicReplace::Existing::Optional);
  ::umask(oldMask);
  WriteAndCommit(replacement, "record");
  EXPECT_EQ(ReadFile(scratch / "quill.cfg"), "record");
  EXPECT_EQ(Mode(scratch / "quill.cfg"), 0640u);
}

TEST(AtomicReplaceTest, ADroppedReplacementRemovesItsFileAndLeavesTheTarget) {
  const test_support::ScratchDirectory scratch;
  const std::filesystem::path list = scratch / "FILES.BBS";
  WriteFile(list, "old\r\n");
  {
    // The inner block ends the replacement's life without a Commit, so the checks after it see
    // what the destructor did.
    AtomicReplace replacement = Begin(list);
    ASSERT_TRUE(std::filesystem::exists(replacement.TemporaryFile()));
    // The temporary file has to share the target's directory, because a rename cannot cross from
    // one file system to another.
    EXPECT_EQ(replacement.TemporaryFile().parent_path(), scratch.Path());
    EXPECT_EQ(replacement.TemporaryFile().filename().string().rfind(".FILES.BBS.quill-", 0), 0u);
  }
  EXPECT_EQ(ReadFile(list), "old\r\n");
  EXPECT_EQ(Entries(scratch.Path()), (std::vector<std::string>{"FILES.BBS"}));
}

TEST(AtomicReplaceTest, RefusalsNameTheFileOrTheDirectoryThatRefused) {
  const test_support::ScratchDirectory scratch;
  std::filesystem::create_directory(scratch / "taken");
  struct Case {
    const char* Name;
    std::filesystem::path Target;
    // The complete message, since the path in it tells the user what to look at: the target
    // itself, or the directory where no file could be made.
    std::string Message;
  };
  WriteFile(scratch / "READONLY.BBS", "old\r\n");
  ASSERT_EQ(::chmod((scratch / "READONLY.BBS").c_str(), 0444), 0);
  const Case cases[] = {
      // Refused for root as well, who could write through the bits.
      {"no write bit", scratch / "READONLY.BBS",
       "Cannot replace " + (scratch / "READONLY.BBS").string() + ": Permission denied"},
      {"missing", scratch / "FILES.BBS",
       "Cannot replace " + (scratch / "FILES.BBS").string() + ": No such file or directory"},
      {"directory", scratch / "taken", "Cannot replace " + (scratch / "taken").string() + ": Not a regular file"},
      {"no directory", scratch / "none" / "quill.cfg",
       "Cannot create a file in " + (scratch / "none").string() + ": No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Only the quill.cfg case allows a missing target. It gets past that check and fails on the
    // directory instead, which is why its message names the directory.
    const Result<AtomicReplace> replacement =
        AtomicReplace::Begin(c.Target, c.Target.filename() == "quill.cfg" ? AtomicReplace::Existing::Optional
                                                                          : AtomicReplace::Existing::Required);
    ASSERT_FALSE(replacement.Ok());
    EXPECT_EQ(replacement.Failure().Message(), c.Message);
  }
  // None of the refusals left a temporary file behind, and the missing list was not created.
  EXPECT_EQ(Entries(scratch.Path()), (std::vector<std::string>{"READONLY.BBS", "taken"}));
  EXPECT_EQ(ReadFile(scratch / "READONLY.BBS"), "old\r\n");
}

// The other names of a hard-linked list are not this replacement's to
// change; the caller is told, to say so.
TEST(AtomicReplaceTest, AHardLinkedTargetIsReplacedUnderItsOwnNameAndSaysItHasOthers) {
  const test_support::ScratchDirectory scratch;
  WriteFile(scratch / "FILES.BBS", "old\r\n");
  // Two names for one file: the link count of 2 is what tells a replacement that its target has
  // others.
  std::filesystem::create_hard_link(scratch / "FILES.BBS", scratch / "ALL.BBS");
  AtomicReplace replacement = Begin(scratch / "FILES.BBS");
  EXPECT_TRUE(replacement.TargetHasOtherNames());
  WriteAndCommit(replacement, "new\r\n");
  EXPECT_EQ(ReadFile(scratch / "FILES.BBS"), "new\r\n");
  // A rename changes what one name refers to, so ALL.BBS still leads to the old file with its old
  // content.
  EXPECT_EQ(ReadFile(scratch / "ALL.BBS"), "old\r\n");
}

// The directory is held from the check on: one swapped for a link to
// another directory afterwards gets neither the new file nor the rename.
TEST(AtomicReplaceTest, ADirectorySwappedAfterTheCheckIsNotWrittenTo) {
  const test_support::ScratchDirectory scratch;
  for (const char* name : {"area", "real", "victim"}) std::filesystem::create_directory(scratch / name);
  WriteFile(scratch / "real" / "FILES.BBS", "old\r\n");
  WriteFile(scratch / "victim" / "FILES.BBS", "victim\r\n");
  std::filesystem::create_symlink("../real/FILES.BBS", scratch / "area" / "FILES.BBS");
  // Begin runs before the swap, while the link still leads into the directory that is about to be
  // moved.
  AtomicReplace replacement = Begin(scratch / "area" / "FILES.BBS");
  std::filesystem::rename(scratch / "real", scratch / "moved");
  // From here the path real/FILES.BBS leads to the victim's list, so a replacement that looked the
  // path up again would overwrite that file.
  std::filesystem::create_directory_symlink("victim", scratch / "real");
  WriteAndCommit(replacement, "new\r\n");
  EXPECT_EQ(ReadFile(scratch / "victim" / "FILES.BBS"), "victim\r\n");
  EXPECT_EQ(Entries(scratch / "victim"), (std::vector<std::string>{"FILES.BBS"}));
  // The new content followed the directory that was checked, although it has another name by now.
  EXPECT_EQ(ReadFile(scratch / "moved" / "FILES.BBS"), "new\r\n");
  EXPECT_EQ(Entries(scratch / "moved"), (std::vector<std::string>{"FILES.BBS"}));
}

// A link is followed only when it is this user's or belongs to the owner
// of the file it leads to; otherwise the file stays as it is and the link
// is named. Run as root, the one user who can give files away.
TEST(AtomicReplaceTest, ALinkIsFollowedOnlyWhenItsOwnerMaySendUsThere) {
  if (!test_support::CanGiveFilesAway()) GTEST_SKIP() << "giving files to nobody needs root";
  const uid_t self = ::geteuid();
  const uid_t other = test_support::OtherUser();
  enum class File { Own, Others, Missing };
  struct Case {
    const char* Name;
    // Owner of area/FILES.BBS, the link each case starts from.
    uid_t FirstLink;
    std::optional<uid_t> SecondLink;  // a chain of two where set
    File Target;
    bool Followed;
  };
  // The last case shows that every link of a chain is judged: the first is this user's own and
  // passes, the second is another user's and leads to this user's file, so it is refused.
  const Case cases[] = {
      {"own link, another user's file", self, std::nullopt, File::Others, true},
      {"the file owner's link", other, std::nullopt, File::Others, true},
      {"another user's link to this user's file", other, std::nullopt, File::Own, false},
      {"another user's link to no file yet", other, std::nullopt, File::Missing, false},
      {"own link to no file yet", self, std::nullopt, File::Missing, true},
      {"own link, then another user's", self, other, File::Own, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const test_support::ScratchDirectory scratch;
    std::filesystem::create_directory(scratch / "area");
    std::filesystem::create_directory(scratch / "real");
    const std::filesystem::path file = scratch / "real" / "FILES.BBS";
    if (c.Target != File::Missing) WriteFile(file, "old\r\n");
    if (c.Target == File::Others) test_support::GiveTo(file, other);
    const std::filesystem::path link = scratch / "area" / "FILES.BBS";
    // The link the message should name: the first one, unless there is a second, which is then the
    // one that belongs to somebody else.
    std::filesystem::path refused = link;
    if (c.SecondLink) {
      std::filesystem::create_symlink("../real/FILES.BBS", scratch / "area" / "NEXT.BBS");
      std::filesystem::create_symlink("NEXT.BBS", link);
      test_support::GiveTo(scratch / "area" / "NEXT.BBS", *c.SecondLink);
      refused = scratch / "area" / "NEXT.BBS";
    } else {
      std::filesystem::create_symlink("../real/FILES.BBS", link);
    }
    // Links and file get their owners separately, because the rule compares the one with the
    // other.
    test_support::GiveTo(link, c.FirstLink);

    // A missing file must be allowed here, or the refusal would be about the file that is not
    // there and not about the link.
    Result<AtomicReplace> replacement =
        AtomicReplace::Begin(link, c.Target == File::Missing ? AtomicReplace::Existing::Optional
                                                             : AtomicReplace::Existing::Required);
    if (c.Followed) {
      ASSERT_TRUE(replacement.Ok()) << replacement.Failure().Message();
      WriteAndCommit(replacement.Value(), "new\r\n");
      EXPECT_EQ(ReadFile(file), "new\r\n");
      // The link survives the commit; only the file behind it was replaced.
      EXPECT_TRUE(std::filesystem::is_symlink(link));
    } else {
      ASSERT_FALSE(replacement.Ok());
      EXPECT_EQ(replacement.Failure().Message(),
                "Cannot replace " + refused.string() + ": " + test_support::RefusedLinkOfOtherUser());
      // For a link to no file yet the directory must stay empty: a refusal may not create the file
      // either.
      const std::vector<std::string> left =
          c.Target == File::Missing ? std::vector<std::string>{} : std::vector<std::string>{"FILES.BBS"};
      EXPECT_EQ(Entries(scratch / "real"), left);
      if (c.Target != File::Missing) {
        EXPECT_EQ(ReadFile(file), "old\r\n");
      }
    }
  }
}

// A run that was killed left its temporary file; the next replacement in
// that directory removes it, but never the file of a replacement that is
// still under way, nor anything that is not one of ours.
TEST(AtomicReplaceTest, LeftoversOfKilledRunsGoAndLiveOnesStay) {
  const test_support::ScratchDirectory scratch;
  const std::filesystem::path list = scratch / "FILES.BBS";
  WriteFile(list, "old\r\n");
  // Each name misses the pattern in one way: seven characters at the end instead of six, another
  // target's name, or no dot in front.
  const std::vector<std::string> kept = {".FILES.BBS.quill-toolong", ".OTHER.BBS.quill-abc123",
                                         "FILES.BBS.quill-abc123"};
  for (const std::string& name : kept) WriteFile(scratch / name, "not ours");
  // Fits the pattern and has no running replacement behind it. Its 1000 bytes show that a file
  // with content is removed as well.
  WriteFile(scratch / ".FILES.BBS.quill-Ab3xY9", std::string(1000, 'x'));  // a killed run's
  // Stays alive to the end of the test, so its temporary file must survive both the next Begin and
  // the next Commit.
  const AtomicReplace live = Begin(list);
  const std::string liveName = live.TemporaryFile().filename().string();

  AtomicReplace next = Begin(list);
  std::vector<std::string> expected = kept;
  // The killed run's file is missing from this list on purpose, while both running replacements
  // have theirs.
  expected.insert(expected.end(), {"FILES.BBS", liveName, next.TemporaryFile().filename().string()});
  // The ends of the two temporary names are not known beforehand, so their place in the listing
  // comes from sorting.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(scratch.Path()), expected);
  WriteAndCommit(next, "new\r\n");
  EXPECT_TRUE(std::filesystem::exists(live.TemporaryFile()));
  EXPECT_EQ(ReadFile(list), "new\r\n");
}

}  // namespace
}  // namespace quill

/*
 * Checks the two ways to open a working file, CreateEmptied and OpenOrCreate, first through
 * symbolic links with various owners and then on plain paths. Both have to obey the same rule
 * about links and differ in what they leave in an existing file: one empties it, the other keeps
 * its content. The link test hands files to another user, so it is skipped where that is not
 * possible.
 */
#include "platform/FileCreation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "support/FileContent.h"
#include "support/OtherUser.h"
#include "support/ScratchDirectory.h"

namespace quill {
namespace {

using test_support::Entries;
using test_support::ReadFile;
using test_support::WriteFile;

// The working file is opened through a link only where the link's owner
// may send us: a files.2 link planted in a root another user owns must
// neither empty the file it points to nor make one there.
TEST(FileCreationTest, AWorkFileLinkIsFollowedOnlyWhenItsOwnerMaySendUsThere) {
  if (!test_support::CanGiveFilesAway()) GTEST_SKIP() << "giving files to nobody needs root";
  const uid_t self = ::geteuid();
  const uid_t other = test_support::OtherUser();
  struct Opener {
    const char* Name;
    std::function<Result<FileDescriptor>(const std::filesystem::path&)> Open;
    std::string Left;  // what a file reached through a followed link holds afterwards
  };
  // The third value tells the two apart: after a followed link CreateEmptied leaves nothing in the
  // file, while OpenOrCreate leaves "secret" as it was.
  const Opener openers[] = {{"CreateEmptied", CreateEmptied, ""},
                            {"OpenOrCreate", [](const std::filesystem::path& path) { return OpenOrCreate(path); },
                             "secret\n"}};
  struct Case {
    const char* Name;
    uid_t Link;
    std::optional<uid_t> File;  // none: no file at the link's end yet
    bool Followed;
  };
  // Own links are followed wherever they lead. Another user's link is followed only to a file of
  // that same user, so with no file at its end there is no owner to match and it is refused.
  const Case cases[] = {
      {"another user's link to this user's file", other, self, false},
      {"another user's link to no file yet", other, std::nullopt, false},
      {"the file owner's link", other, other, true},
      {"own link to another user's file", self, other, true},
      {"own link to no file yet", self, std::nullopt, true},
  };
  for (const Opener& opener : openers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(opener.Name) + ": " + c.Name);
      // New for every case, since a followed link may have emptied or created the file.
      const test_support::ScratchDirectory scratch;
      const std::filesystem::path target = scratch / "secret";
      const std::filesystem::path link = scratch / "files.2";
      if (c.File) {
        WriteFile(target, "secret\n");
        test_support::GiveTo(target, *c.File);
      }
      std::filesystem::create_symlink("secret", link);
      // Done after the link is made, so the link's owner can differ from the owner of the file it
      // leads to.
      test_support::GiveTo(link, c.Link);

      const Result<FileDescriptor> opened = opener.Open(link);
      if (c.Followed) {
        ASSERT_TRUE(opened.Ok()) << opened.Failure().Message();
        // Where there was no file, both openers have made one, and it is empty whichever of them
        // ran.
        EXPECT_EQ(ReadFile(target), c.File ? opener.Left : "");
      } else {
        ASSERT_FALSE(opened.Ok());
        EXPECT_EQ(opened.Failure().Message(),
                  "Cannot create " + link.string() + ": " + test_support::RefusedLinkOfOtherUser());
        // The link itself always appears in the listing; "secret" missing beside it shows that no
        // file was made at its end.
        const std::vector<std::string> left =
            c.File ? std::vector<std::string>{"files.2", "secret"} : std::vector<std::string>{"files.2"};
        EXPECT_EQ(Entries(scratch.Path()), left);
        if (c.File) {
          EXPECT_EQ(ReadFile(target), "secret\n");
        }
      }
    }
  }
}

TEST(FileCreationTest, CreateEmptiedEmptiesAFileAndMakesAMissingOne) {
  const test_support::ScratchDirectory scratch;
  WriteFile(scratch / "files.2", "old work\n");
  // The descriptor is gone at the end of this statement; the emptied file is then read back by its
  // name.
  ASSERT_TRUE(CreateEmptied(scratch / "files.2").Ok());
  EXPECT_EQ(ReadFile(scratch / "files.2"), "");
  ASSERT_TRUE(CreateEmptied(scratch / "new.2").Ok());
  EXPECT_EQ(Entries(scratch.Path()), (std::vector<std::string>{"files.2", "new.2"}));
}

}  // namespace
}  // namespace quill

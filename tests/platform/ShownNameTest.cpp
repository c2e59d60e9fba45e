#include "platform/ShownName.h"

#include <gtest/gtest.h>

#include <string>

namespace quill {
namespace {

// The escapes themselves are the text layer's; here, which of them this
// system's messages use.
TEST(ShownNameTest, MessagesEscapeAsThisSystemNeeds) {
  EXPECT_EQ(ShownName("a\x1B[2J\xE9"), "a\\033[2J\xE9");
  EXPECT_EQ(ShownUtf8Name("a\x1B[2J\xE9"), "a\\033[2J\\351");
#if defined(_WIN32)
  EXPECT_EQ(ShownName("C:\\bbs\\files"), "C:\\bbs\\files");
#else
  EXPECT_EQ(ShownName("/bbs/a\\033b"), "/bbs/a\\\\033b");
#endif
}

TEST(ShownNameTest, PathsAreShownTheSameWay) {
  EXPECT_EQ(ShownPath(std::filesystem::path("/area\x1B[2J\x07/FILES.BBS")), "/area\\033[2J\\007/FILES.BBS");
}

}  // namespace
}  // namespace quill

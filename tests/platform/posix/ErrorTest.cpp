#include "platform/Error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace quill {
namespace {

// A planted directory name reaches a log, never the reader's terminal.
TEST(ErrorTest, MessageShowsThePathsControlBytesEscaped) {
  const Error error{"Cannot create a file in", "/area\x1B]2;OWNED\x07/\xC3\xA9t\xC3\xA9",
                    std::make_error_code(std::errc::permission_denied)};
  EXPECT_EQ(error.Message(), "Cannot create a file in /area\\033]2;OWNED\\007/\xC3\xA9t\xC3\xA9: " +
                                 std::make_error_code(std::errc::permission_denied).message());
}

}  // namespace
}  // namespace quill

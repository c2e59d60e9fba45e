/*
 * Checks when FileOutput hands its bytes to a real descriptor and what it does once a write has
 * failed. Reading the output file by its path between calls shows what has left the buffer so far.
 * One test goes through a buffer of 8 bytes and then none at all; the other writes to a broken
 * pipe and a full device and expects the first error to stick.
 */
#include "platform/OutputWriter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>

#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "platform/Signals.h"
#include "support/FileContent.h"
#include "support/ScratchDirectory.h"

namespace quill {
namespace {

TEST(OutputWriterTest, BytesGoOutInWholeBuffersAndFlushAndTheEndWriteTheRest) {
  test_support::ScratchDirectory scratch;
  const std::filesystem::path file = scratch / "out";
  const FileDescriptor fd(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600));
  ASSERT_NE(fd.Get(), InvalidFile);
  {
    // "abc" leaves 3 of 8 bytes waiting, and "defgh" fills the buffer exactly, which is enough to
    // send it. The end of this block destroys the object, and that writes "left" without a Flush.
    FileOutput out(fd.Get(), "out", 8);
    ASSERT_TRUE(out.Write("abc").Ok());
    EXPECT_EQ(test_support::ReadFile(file), "");
    ASSERT_TRUE(out.Write("defgh").Ok());
    EXPECT_EQ(test_support::ReadFile(file), "abcdefgh");
    ASSERT_TRUE(out.Write("a piece past the buffer").Ok());  // 23 bytes: two buffers go, 7 wait
    EXPECT_EQ(test_support::ReadFile(file), "abcdefgha piece past the");
    ASSERT_TRUE(out.Flush().Ok());
    EXPECT_EQ(test_support::ReadFile(file), "abcdefgha piece past the buffer");
    ASSERT_TRUE(out.Write("left").Ok());
  }
  EXPECT_EQ(test_support::ReadFile(file), "abcdefgha piece past the bufferleft");

  // Without a buffer, as standard error is written: each piece at once.
  FileOutput lines(fd.Get(), "out", 0);
  ASSERT_TRUE(lines.Write("!").Ok());
  EXPECT_EQ(test_support::ReadFile(file).back(), '!');
}

// A closed pipe and a full disk: the reason is kept, and a later call
// fails the same way rather than write past the gap.
TEST(OutputWriterTest, AFailedWriteIsTheErrorWithItsReasonAndEveryLaterCallFails) {
  // Writing to a pipe without a reader raises SIGPIPE, which by default would end the test program
  // before the error could be seen.
  IgnoreBrokenPipes();
  std::array<int, 2> pipeEnds{};
  ASSERT_EQ(::pipe(pipeEnds.data()), 0);
  ::close(pipeEnds[0]);
  const FileDescriptor closedPipe(pipeEnds[1]);
  const FileDescriptor full(::open("/dev/full", O_WRONLY));
  ASSERT_NE(full.Get(), InvalidFile);
  const std::pair<NativeFile, std::errc> cases[] = {{closedPipe.Get(), std::errc::broken_pipe},
                                                    {full.Get(), std::errc::no_space_on_device}};
  for (const auto& [file, reason] : cases) {
    SCOPED_TRACE(std::make_error_code(reason).message());
    FileOutput out(file, "standard output", 4);
    ASSERT_TRUE(out.Write("ab").Ok());  // kept, not written yet
    const Status flushed = out.Flush();
    ASSERT_FALSE(flushed.Ok());
    EXPECT_EQ(flushed.Failure().Code, reason);
    EXPECT_EQ(flushed.Failure().Message(), "Cannot write standard output: " + std::make_error_code(reason).message());
    // The list makes all three calls before the first check. Even "c", which would fit the buffer
    // of 4, has to fail.
    for (const Status& later : {out.Write("c"), out.Write("a piece past the buffer"), out.Flush()}) {
      ASSERT_FALSE(later.Ok());
      EXPECT_EQ(later.Failure().Code, reason);
    }
  }
}

}  // namespace
}  // namespace quill

/*
 * Sends lines through LineWriter to a scratch file and to /dev/full, checking the bytes written
 * and when an error becomes visible. Lines gather in a buffer, so a failure may surface in a later
 * WriteLine or not until Finish.
 */
#include "convert/LineWriter.h"

#include <fcntl.h>

#include <gtest/gtest.h>

#include <string>

#include "convert/ConversionTestSupport.h"

namespace quill::test {
namespace {

TEST(LineWriterTest, EveryLineEndsInCrLfWhateverItsLength) {
  const test_support::ScratchDirectory scratch;
  const std::filesystem::path file = scratch / "out";
  const std::string huge(600'000, 'x');  // longer than the buffer
  LineWriter writer(FileDescriptor(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)));
  // The LF inside "b\nc" must pass through unchanged; the writer adds CR LF only behind a line.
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
  // 21 bytes a line make 2.1 million in all, far more than the buffer holds.
  for (int line = 0; line < 100'000 && accepted; ++line) accepted = writer.WriteLine("some line of a list");
  EXPECT_FALSE(accepted);
  EXPECT_EQ(writer.Error(), ENOSPC);
  EXPECT_FALSE(writer.WriteLine("more"));
  EXPECT_EQ(writer.Finish(LineWriter::Durability::Buffered), ENOSPC);
}

TEST(LineWriterTest, AFailureAtTheEndShowsInFinish) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  LineWriter writer(FileDescriptor(::open("/dev/full", O_WRONLY)));
  // The line fits the buffer and is accepted, so a caller who skips Finish's result would miss the
  // loss.
  ASSERT_TRUE(writer.WriteLine("one short line"));
  EXPECT_EQ(writer.Finish(LineWriter::Durability::Buffered), ENOSPC);
}

}  // namespace
}  // namespace quill::test

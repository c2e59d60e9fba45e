/*
 * Writes lines through a LineWriter into a scratch file or into /dev/full, then compares the bytes
 * on disk or the failure that comes back. The writer holds lines in a buffer, so a test reads the
 * file only after Finish has succeeded. Written tells how things stand so far and may still be
 * good while bytes wait; a failure that shows only when they go out comes from Finish.
 * StartWriteBackEarly, called before the first line, must change neither the bytes nor the
 * reported failure.
 */
#include "convert/engine/LineWriter.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/FileContent.h"
#include "support/ScratchDirectory.h"

namespace quill::test {
namespace {

using test_support::ReadFile;

TEST(LineWriterTest, EveryLineEndsInCrLfWhateverItsLength) {
  const test_support::ScratchDirectory scratch;
  const std::filesystem::path file = scratch / "out";
  const std::string huge(600'000, 'x');  // longer than the buffer
  LineWriter writer(NamedFile{FileDescriptor(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)), file},
                    "Cannot write");
  for (const std::string_view line :
       {std::string_view("a"), std::string_view(""), std::string_view(huge), std::string_view("b\nc")}) {
    writer.WriteLine(line);
    ASSERT_TRUE(writer.Written().Ok());
  }
  ASSERT_TRUE(writer.Finish(LineWriter::Durability::Buffered).Ok());
  // The LF inside "b\nc" passes through as it is: the writer adds CR LF after each line and leaves
  // the line's own bytes alone.
  EXPECT_EQ(ReadFile(file), "a\r\n\r\n" + huge + "\r\nb\nc\r\n");
}

TEST(LineWriterTest, AWriterThatMovesKeepsWhatItHasBuffered) {
  const test_support::ScratchDirectory scratch;
  const std::filesystem::path file = scratch / "out";
  LineWriter first(NamedFile{FileDescriptor(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)), file},
                   "Cannot write");
  first.WriteLine("before the move");
  LineWriter moved(std::move(first));
  // Write adds no line end, so "after" and the 300,000 bytes that follow form one line with a
  // single CR LF.
  moved.Write("after");
  moved.WriteLine(std::string(300'000, 'y'));  // makes the moved writer write its buffer out
  moved.WriteLine("last");
  ASSERT_TRUE(moved.Finish(LineWriter::Durability::Buffered).Ok());
  EXPECT_EQ(ReadFile(file), "before the move\r\nafter" + std::string(300'000, 'y') + "\r\nlast\r\n");
}

TEST(LineWriterTest, AFullDeviceIsReportedAndTheFailureSticks) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // /dev/full can be opened for writing, but each write to it fails with "no space left", which
  // gives a disk-full error without filling a disk.
  LineWriter writer(NamedFile{FileDescriptor(::open("/dev/full", O_WRONLY)), "/dev/full"}, "Cannot write");
  // Buffered lines fail at the latest when the buffer goes out.
  for (int line = 0; line < 100'000 && writer.Written(); ++line) writer.WriteLine("some line of a list");
  ASSERT_FALSE(writer.Written().Ok());
  EXPECT_EQ(writer.Written().Failure().Message(), "Cannot write /dev/full: No space left on device");
  writer.WriteLine("more");
  // The line written after the failure must not clear it: Finish still returns the first error.
  const Status finished = writer.Finish(LineWriter::Durability::Buffered);
  ASSERT_FALSE(finished.Ok());
  EXPECT_EQ(finished.Failure().Code, std::make_error_code(std::errc::no_space_on_device));
}

TEST(LineWriterTest, AFailureAtTheEndShowsInFinish) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  LineWriter writer(NamedFile{FileDescriptor(::open("/dev/full", O_WRONLY)), "/dev/full"}, "Cannot replace");
  writer.WriteLine("one short line");
  // The line and its CR LF are 16 bytes and still sit in the buffer, so nothing has failed yet;
  // the write that Finish makes is the first to reach the device.
  ASSERT_TRUE(writer.Written().Ok());
  const Status finished = writer.Finish(LineWriter::Durability::Buffered);
  ASSERT_FALSE(finished.Ok());
  EXPECT_EQ(finished.Failure().Message(), "Cannot replace /dev/full: No space left on device");
}

// With early write-back a full buffer goes out on a thread of its own
// while the next fills: the file gets the same bytes in the same order,
// huge lines (written straight out) between buffered ones included, and a
// failure in the background is reported all the same.
TEST(LineWriterTest, WritingBehindKeepsTheBytesAndTheirOrder) {
  const test_support::ScratchDirectory scratch;
  const std::filesystem::path file = scratch / "out";
  LineWriter writer(NamedFile{FileDescriptor(::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)), file},
                    "Cannot write");
  writer.StartWriteBackEarly();
  std::string expected;
  for (int line = 0; line < 200'000; ++line) {
    const std::string text =
        line % 50'000 == 7 ? std::string(700'000, static_cast<char>('a' + line % 26)) : "line " + std::to_string(line);
    writer.WriteLine(text);
    expected += text + "\r\n";
  }
  ASSERT_TRUE(writer.Finish(LineWriter::Durability::Synced).Ok());
  // The count covers the line ends too, and is read after Finish, when no bytes are left waiting.
  EXPECT_EQ(writer.BytesWritten(), static_cast<std::int64_t>(expected.size()));
  EXPECT_EQ(ReadFile(file), expected);
}

TEST(LineWriterTest, AFailureWhileWritingBehindIsReported) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  LineWriter writer(NamedFile{FileDescriptor(::open("/dev/full", O_WRONLY)), "/dev/full"}, "Cannot write");
  writer.StartWriteBackEarly();
  for (int line = 0; line < 100'000 && writer.Written(); ++line) writer.WriteLine("some line of a list");
  // The loop may end without having seen the background failure, so only the result of Finish is
  // checked.
  const Status finished = writer.Finish(LineWriter::Durability::Buffered);
  ASSERT_FALSE(finished.Ok());
  EXPECT_EQ(finished.Failure().Message(), "Cannot write /dev/full: No space left on device");
}

}  // namespace
}  // namespace quill::test

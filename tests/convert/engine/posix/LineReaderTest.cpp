#include "convert/engine/LineReader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "convert/engine/RuleRunner.h"

namespace quill {
namespace {

using namespace std::string_literals;
using test::Lines;
using test::ReadEveryLine;

// The buffer the reader fills at a time from a file; the boundary cases sit on it.
constexpr std::size_t ReadBufferSize = DescriptorBlocks::DefaultBlockSize;

// A file holding the given bytes, opened for reading; removed at the end.
class ByteFile {
 public:
  explicit ByteFile(const std::string& bytes) {
    std::string name = testing::TempDir() + "linereader-XXXXXX";
    const int fd = ::mkstemp(name.data());
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    EXPECT_EQ(::close(fd), 0);
    file_.Path = name;
    file_.Descriptor = FileDescriptor(::open(name.c_str(), O_RDONLY));
    EXPECT_TRUE(file_.Descriptor.IsOpen());
  }
  ~ByteFile() { ::unlink(file_.Path.c_str()); }
  ByteFile(const ByteFile&) = delete;
  ByteFile& operator=(const ByteFile&) = delete;
  const NamedFile& File() const { return file_; }

 private:
  NamedFile file_;
};

Lines ReadAll(const std::string& bytes) {
  const ByteFile file(bytes);
  return ReadEveryLine(file.File());
}

struct ReadCase {
  const char* Name;
  std::string Bytes;
  Lines Expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.Name; }

class LineReaderTable : public testing::TestWithParam<ReadCase> {};

TEST_P(LineReaderTable, SplitsTheBytesIntoLines) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(ReadAll(c.Bytes), c.Expected);
}

// The same bytes handed out in blocks of every small size: each line end,
// a CR LF pair and a Ctrl-Z in turn fall on the edge of a block.
TEST_P(LineReaderTable, SplitsTheSameInBlocksOfAnySize) {
  const ReadCase& c = GetParam();
  for (std::size_t blockSize = 1; blockSize <= c.Bytes.size(); ++blockSize) {
    MemoryBlocks blocks(c.Bytes, blockSize);
    EXPECT_EQ(ReadEveryLine(blocks), c.Expected) << "blocks of " << blockSize;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineReaderTable,
    testing::Values(ReadCase{"EmptyFileIsOneEmptyLine", "", {""}},
                    ReadCase{"CtrlZFirstIsOneEmptyLine",
                             "\x1A"
                             "abc\r\n",
                             {""}},
                    ReadCase{"CrLfEndsLines", "one\r\ntwo\r\n", {"one", "two"}},
                    ReadCase{"LoneCrEndsALine", "one\rtwo\r", {"one", "two"}},
                    ReadCase{"LfEndsALine", "one\ntwo\n", {"one", "two"}},
                    ReadCase{"LastLineWithoutEnd", "one\r\ntwo", {"one", "two"}},
                    ReadCase{"AllThreeEndsMixed", "a\r\nb\nc\rd\r\ne", {"a", "b", "c", "d", "e"}},
                    ReadCase{"LfLinesAppendedToADosList", "old\r\nnew1\nnew2\n", {"old", "new1", "new2"}},
                    ReadCase{"UnixListWithACrLfLastLine", "a\nb\nc\r\n", {"a", "b", "c"}},
                    ReadCase{"LfThenCrIsTwoEnds", "a\n\rb", {"a", "", "b"}},
                    ReadCase{"CrThenCrLfIsTwoEnds", "a\r\r\nb", {"a", "", "b"}},
                    ReadCase{"OnlyOneLfAfterCrBelongsToIt", "one\r\n\ntwo\r\n", {"one", "", "two"}},
                    ReadCase{"EmptyLinesKept", "\r\n\n\r\ra", {"", "", "", "", "a"}},
                    ReadCase{"CtrlZCutsTheFile", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw"}},
                    ReadCase{"CtrlZAfterTheLastLineEnd", "one\r\n\x1A", {"one"}},
                    ReadCase{"CtrlZBetweenCrAndLf", "one\r\x1A\ntwo", {"one"}},
                    ReadCase{"LfAfterCtrlZDoesNotCount", "one\x1A\ntwo", {"one"}},
                    ReadCase{"EveryOtherByteKept", "\x00\x08\xFF\x1B[0m\x7F\r\n"s, {"\x00\x08\xFF\x1B[0m\x7F"s}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.Name); });

TEST(LineReaderTest, ALongLineComesWhole) {
  const std::string longLine(100'000, 'x');
  EXPECT_EQ(ReadAll(longLine + "\r\nnext\r\n"), (Lines{longLine, "next"}));
  std::string mixed;
  for (int i = 0; i < 100'000; ++i) mixed += static_cast<char>('a' + i % 26);
  EXPECT_EQ(ReadAll(mixed), Lines{mixed});
  EXPECT_EQ(ReadAll(mixed + "\n" + longLine + "\n"), (Lines{mixed, longLine}));
}

// CR LF, CR and Ctrl-Z landing on the edge of one read from a file.
TEST(LineReaderTest, LineEndsAcrossTheReadBoundary) {
  const std::string head(ReadBufferSize - 1, 'h');
  EXPECT_EQ(ReadAll(head + "\r\nnext"), (Lines{head, "next"}));
  EXPECT_EQ(ReadAll(head + "\r\n\nnext"), (Lines{head, "", "next"}));
  EXPECT_EQ(ReadAll(head + "\rnext"), (Lines{head, "next"}));
  EXPECT_EQ(ReadAll(head + "\r\n"), Lines{head});
  const std::string full(ReadBufferSize, 'f');
  EXPECT_EQ(ReadAll(full + "\x1A"
                           "after"),
            Lines{full});
  EXPECT_EQ(ReadAll(full + "\nnext"), (Lines{full, "next"}));
}

// A long line comes in pieces of at most a block, each ending where its
// block ends; the line's last piece says so.
TEST(LineReaderTest, LinesComeInPiecesOfAtMostABlock) {
  MemoryBlocks blocks("abcdefg\r\nxy", 3);
  LineReader reader(blocks);
  std::vector<std::pair<std::string, bool>> pieces;
  std::vector<bool> atEnd;
  for (int i = 0; i < 5; ++i) {
    const Result<LinePiece> piece = reader.ReadPiece();
    ASSERT_TRUE(piece.Ok());
    pieces.emplace_back(piece.Value().Bytes, piece.Value().EndsLine);
    if (piece.Value().EndsLine) atEnd.push_back(reader.AtEnd().Value());
  }
  const std::vector<std::pair<std::string, bool>> expected = {
      {"abc", false}, {"def", false}, {"g", true}, {"xy", false}, {"", true}};
  EXPECT_EQ(pieces, expected);
  EXPECT_EQ(atEnd, (std::vector<bool>{false, true}));
}

TEST(LineReaderTest, ReadFailuresAreReported) {
  const std::string directory = testing::TempDir();
  const NamedFile file{FileDescriptor(::open(directory.c_str(), O_RDONLY | O_DIRECTORY)), directory};
  ASSERT_TRUE(file.Descriptor.IsOpen());
  DescriptorBlocks blocks(file);
  LineReader reader(blocks);
  const Result<std::string> line = reader.ReadLine();
  ASSERT_FALSE(line.Ok());
  EXPECT_EQ(line.Failure().Message(), "Cannot read " + directory + ": Is a directory");
  // The failure stays: a loop that asks for the end learns of it too.
  ASSERT_FALSE(reader.AtEnd().Ok());
  EXPECT_EQ(reader.AtEnd().Failure().Code, std::make_error_code(std::errc::is_a_directory));
}

TEST(LineReaderTest, ACrAndItsLfInSeparateReads) {
  // A packet socket hands out one write per read: the CR ends one read,
  // its LF starts the next.
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
  ASSERT_EQ(::write(ends[1], "one\r", 4), 4);
  ASSERT_EQ(::write(ends[1], "\ntwo\r", 5), 5);
  ASSERT_EQ(::write(ends[1], "\nthree", 6), 6);
  ASSERT_EQ(::close(ends[1]), 0);
  const NamedFile reading{FileDescriptor(ends[0]), "socket"};
  EXPECT_EQ(ReadEveryLine(reading), (Lines{"one", "two", "three"}));
}

// What follows the first Ctrl-Z comes back whole, however the reads fall;
// a Ctrl-Z that is the file's last byte gives nothing.
TEST(LineReaderTest, TheTailFromTheFirstCtrlZOnIsCopiedWhole) {
  struct TailCase {
    std::string List;
    std::string Tail;
  };
  const TailCase cases[] = {
      {"one\r\n", ""},
      {"one\r\n\x1a", ""},
      {"one\x1a", ""},
      {"one\r\n\x1a\x1a", "\x1a\x1a"},
      {"one\r\n\x1aSAUCE00", "\x1aSAUCE00"},
      {"one\r\x1a\n", "\x1a\n"},
      {"one\x1atwo\r\n\x1athree", "\x1atwo\r\n\x1athree"},
      {"\x1a", ""},
      {"\x1a\r\n", "\x1a\r\n"},
  };
  for (const TailCase& c : cases) {
    for (const std::size_t blockSize : {1u, 2u, 3u, 4u, 5u, 0u}) {
      SCOPED_TRACE(testing::PrintToString(c.List) + " in blocks of " + std::to_string(blockSize));
      MemoryBlocks blocks(c.List, blockSize);
      LineReader reader(blocks);
      for (;;) {
        ASSERT_TRUE(reader.ReadLine().Ok());
        const Result<bool> atEnd = reader.AtEnd();
        ASSERT_TRUE(atEnd.Ok());
        if (atEnd.Value()) break;
      }
      std::string tail;
      StringSink out(tail);
      ASSERT_TRUE(reader.CopyTail(out).Ok());
      EXPECT_EQ(tail, c.Tail);
    }
  }
}

}  // namespace
}  // namespace quill

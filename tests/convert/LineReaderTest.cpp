/*
 * Checks how the bytes of a file or socket are split into lines. Most cases go through ReadAll:
 * ByteFile stores the bytes, DetectLineEnding picks CR or LF from what stands before a Ctrl-Z, and
 * ReadEveryLine reads on from the same descriptor, which works because detection seeks back to
 * where it began. The ending picked governs the reading: in a CR file, an LF that does not
 * directly follow a CR is plain data. The other tests drive the detector and LineReader by hand to
 * reach offsets, failures and short reads.
 */
#include "convert/LineReader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert/RuleRunner.h"

namespace quill {
namespace {

using namespace std::string_literals;
using test::Lines;
using test::ReadEveryLine;

// The buffer the reader fills at a time; the boundary cases sit on it.
constexpr std::size_t ReadBufferSize = 64 * 1024;

// A file holding the given bytes, opened for reading; removed at the end.
class ByteFile {
 public:
  explicit ByteFile(const std::string& bytes) {
    // mkstemp overwrites the six X's in place, so the name must be writable and afterwards holds
    // the real path.
    std::string name = testing::TempDir() + "linereader-XXXXXX";
    const int fd = ::mkstemp(name.data());
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    EXPECT_EQ(::close(fd), 0);
    path_ = name;
    // Opened anew so that reading starts at offset 0; the first descriptor stood behind the
    // written bytes.
    fd_ = ::open(path_.c_str(), O_RDONLY);
    EXPECT_GE(fd_, 0);
  }
  ~ByteFile() {
    ::close(fd_);
    ::unlink(path_.c_str());
  }
  // The destructor closes and unlinks, so a copy would close the same descriptor twice.
  ByteFile(const ByteFile&) = delete;
  ByteFile& operator=(const ByteFile&) = delete;
  int Fd() const { return fd_; }

 private:
  std::string path_;
  int fd_ = -1;
};

struct ReadResult {
  LineEnding Ending;
  Lines Read;
};

// Reads the way a pass does: a line first, then the test for the end.
ReadResult ReadAll(const std::string& bytes) {
  const ByteFile file(bytes);
  int error = 0;
  const LineEnding ending = DetectLineEnding(file.Fd(), error);
  EXPECT_EQ(error, 0);
  return {ending, ReadEveryLine(file.Fd(), ending)};
}

struct ReadCase {
  const char* Name;
  std::string Bytes;
  LineEnding Ending;
  Lines Expected;
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.Name; }

constexpr LineEnding Cr = LineEnding::CarriageReturn;
constexpr LineEnding Lf = LineEnding::LineFeed;

class LineReaderTable : public testing::TestWithParam<ReadCase> {};

TEST_P(LineReaderTable, SplitsTheBytesIntoLines) {
  const ReadCase& c = GetParam();
  const ReadResult result = ReadAll(c.Bytes);
  EXPECT_EQ(result.Ending, c.Ending);
  EXPECT_EQ(result.Read, c.Expected);
}

// In "one\r\n\ntwo\r\n" the CR ends "one", the LF after it is skipped and the second LF opens the
// next line, "\ntwo". An empty file still gives one empty line, because a line is read before the
// end is tested. Literals are split after \x1A where a following letter would count as a hex
// digit, and the s suffix keeps a leading NUL from cutting the string to nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineReaderTable,
    testing::Values(
        ReadCase{"EmptyFileIsOneEmptyLine", "", Cr, {""}},
        ReadCase{"CtrlZFirstIsOneEmptyLine", "\x1A" "abc\r\n", Cr, {""}},
        ReadCase{"CrLfEndsLines", "one\r\ntwo\r\n", Cr, {"one", "two"}},
        ReadCase{"LoneCrEndsALine", "one\rtwo\r", Cr, {"one", "two"}},
        ReadCase{"LastLineWithoutCr", "one\r\ntwo", Cr, {"one", "two"}},
        ReadCase{"OnlyOneLfAfterCrIsSkipped", "one\r\n\ntwo\r\n", Cr, {"one", "\ntwo"}},
        ReadCase{"LfInsideALineStays", "a\nb\rc\r\n", Cr, {"a\nb", "c"}},
        ReadCase{"EmptyLinesKept", "\r\n\r\na\r\r\n", Cr, {"", "", "a", ""}},
        ReadCase{"CtrlZCutsTheFile", "one\r\ntw\x1Ao\r\nthree\r\n", Cr, {"one", "tw"}},
        ReadCase{"CtrlZAfterTheLastLineEnd", "one\r\n\x1A", Cr, {"one"}},
        ReadCase{"EveryOtherByteKept", "\x00\x08\xFF\x1B[0m\x7F\r\n"s, Cr, {"\x00\x08\xFF\x1B[0m\x7F"s}},
        ReadCase{"LfOnlyFile", "one\ntwo\n", Lf, {"one", "two"}},
        ReadCase{"LfOnlyEmptyLinesAndNoLastEnd", "one\n\n\ntwo", Lf, {"one", "", "", "two"}},
        ReadCase{"LfOnlyWithCrAfterCtrlZ", "one\ntwo\x1A\r\n", Lf, {"one", "two"}},
        ReadCase{"LfAfterCtrlZDoesNotCount", "one\x1A\ntwo", Cr, {"one"}},
        ReadCase{"BothEndsLfStaysAByte", "one\ntwo\r\nthree\n", Cr, {"one\ntwo", "three\n"}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.Name); });

TEST(LineReaderTest, ALongLineComesWhole) {
  const std::string longLine(100'000, 'x');
  EXPECT_EQ(ReadAll(longLine + "\r\nnext\r\n").Read, (Lines{longLine, "next"}));
  // A repeating alphabet shows a piece lost, doubled or swapped where two fills are joined. This
  // line also has no end mark, so the end of the file closes it.
  std::string mixed;
  for (int i = 0; i < 100'000; ++i) mixed += static_cast<char>('a' + i % 26);
  EXPECT_EQ(ReadAll(mixed).Read, Lines{mixed});
}

TEST(LineReaderTest, LongLfOnlyLinesComeWhole) {
  const std::string first(70'000, 'a');
  // Begins inside the second 64 KiB and runs over several more buffer edges, so joining has to
  // work more than once.
  const std::string second(200'000, 'b');
  const ReadResult result = ReadAll(first + "\n" + second + "\n");
  EXPECT_EQ(result.Ending, Lf);
  EXPECT_EQ(result.Read, (Lines{first, second}));
}

// CR LF, CR and Ctrl-Z landing on the edge of one buffer fill.
TEST(LineReaderTest, LineEndsAcrossTheBufferBoundary) {
  // One byte short of a fill: the CR is the last byte of the first fill and its LF the first of
  // the next. The reader must remember across the fill that one LF is to be skipped, and a file
  // ending in that LF must not yield an extra empty line.
  const std::string head(ReadBufferSize - 1, 'h');
  EXPECT_EQ(ReadAll(head + "\r\nnext").Read, (Lines{head, "next"}));
  EXPECT_EQ(ReadAll(head + "\r\n\nnext").Read, (Lines{head, "\nnext"}));
  EXPECT_EQ(ReadAll(head + "\rnext").Read, (Lines{head, "next"}));
  EXPECT_EQ(ReadAll(head + "\r\n").Read, Lines{head});
  // Exactly one fill, so the Ctrl-Z or CR is the first byte of the second.
  const std::string full(ReadBufferSize, 'f');
  EXPECT_EQ(ReadAll(full + "\x1A" "after").Read, Lines{full});
  EXPECT_EQ(ReadAll(full + "\r\nnext").Read, (Lines{full, "next"}));
}

TEST(LineReaderTest, CrPastTheFirstBufferMakesACrFile) {
  // More than a whole buffer without a CR: detection has to look beyond its first 64 KiB before it
  // may settle on LF. Once a CR is found, these LFs are all data of a single line.
  const std::string lfLines(ReadBufferSize + 10, '\n');
  const ReadResult result = ReadAll("a" + lfLines + "b\r\n");
  EXPECT_EQ(result.Ending, Cr);
  EXPECT_EQ(result.Read, Lines{"a" + lfLines + "b"});
}

TEST(LineReaderTest, DetectionSeeksBackToWhereItStarted) {
  const ByteFile file("skip\r\none\ntwo\n");
  // "skip\r\n" is six bytes, so the file's one CR lies before the starting point.
  ASSERT_EQ(::lseek(file.Fd(), 6, SEEK_SET), 6);
  int error = 0;
  // From offset 6 on the file holds no CR.
  EXPECT_EQ(DetectLineEnding(file.Fd(), error), Lf);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(::lseek(file.Fd(), 0, SEEK_CUR), 6);
  LineReader reader(file.Fd(), Lf);
  std::string line;
  ASSERT_TRUE(reader.ReadLine(line));
  EXPECT_EQ(line, "one");
}

TEST(LineReaderTest, ReadFailuresAreReported) {
  const std::string directory = testing::TempDir();
  // A directory can be opened for reading, but read() on it fails with EISDIR, which gives a
  // dependable read error.
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  int error = 0;
  EXPECT_EQ(DetectLineEnding(fd, error), Cr);
  EXPECT_EQ(error, EISDIR);
  LineReader reader(fd, Cr);
  std::string line = "old";
  EXPECT_FALSE(reader.ReadLine(line));
  EXPECT_EQ(reader.Error(), EISDIR);
  // A failed read counts as the end too; otherwise a loop that runs until AtEnd would not stop.
  EXPECT_TRUE(reader.AtEnd());
  ::close(fd);
}

TEST(LineReaderTest, DetectionOnAPipeCannotSeekBack) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  int error = 0;
  // The pipe is empty and its write end open, so a read would block; the failing seek has to be
  // noticed first.
  EXPECT_EQ(DetectLineEnding(ends[0], error), Cr);
  EXPECT_EQ(error, ESPIPE);
  ::close(ends[0]);
  ::close(ends[1]);
}

TEST(LineReaderTest, ACrAndItsLfInSeparateReads) {
  // A packet socket hands out one write per read: the CR ends one read,
  // its LF starts the next.
  int ends[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends), 0);
  ASSERT_EQ(::write(ends[1], "one\r", 4), 4);
  ASSERT_EQ(::write(ends[1], "\ntwo\r", 5), 5);
  ASSERT_EQ(::write(ends[1], "\nthree", 6), 6);
  // With the writer closed, the read after "\nthree" returns 0, which ends the last line without a
  // CR.
  ASSERT_EQ(::close(ends[1]), 0);
  LineReader reader(ends[0], Cr);
  Lines lines;
  std::string line;
  do {
    ASSERT_TRUE(reader.ReadLine(line));
    lines.push_back(line);
  } while (!reader.AtEnd());
  EXPECT_EQ(lines, (Lines{"one", "two", "three"}));
  ::close(ends[0]);
}

}  // namespace
}  // namespace quill

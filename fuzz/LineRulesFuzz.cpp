// The list reader over a memfd and both line rules, fed any bytes.
// Checked on every input:
// - the reader cuts the bytes before the first Ctrl-Z into exactly the
//   lines a plain byte-by-byte reading of the line rules gives (so no byte
//   of a line is lost), in the CR mode and in the LF-only mode, and the
//   line-end detection agrees with the bytes;
// - the separator pass never yields an empty line, writes its separator
//   line without line-breaking bytes, and every output line is one of the
//   forms its rules allow;
// - the colour pass yields for every line what a byte-by-byte reading of
//   its rule gives, and leaves a line without "@X" unchanged;
// - lines written with CR LF read back as the same lines.
//
// Input: a flag byte, optionally a 107-byte settings record, then the file.
// The flags can also have the reader take the file in short reads of a
// chosen size, so that line ends fall on the edge of what one read got.

#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "config/ConfigRecord.h"
#include "convert/ColourPass.h"
#include "convert/LineReader.h"
#include "convert/LineWriter.h"
#include "convert/SeparatorPass.h"
#include "platform/FileDescriptor.h"

namespace {

using namespace quill;
using quill::fuzz::InputReader;

constexpr char CarriageReturn = '\x0D';
constexpr char LineFeed = '\x0A';
constexpr char EndOfText = '\x1A';

// One memory file per use, made once and refilled for every input.
int MemoryFile(int which, std::string_view bytes) {
  static const FileDescriptor files[2] = {FileDescriptor(::memfd_create("quill-fuzz-list", 0)),
                                          FileDescriptor(::memfd_create("quill-fuzz-work", 0))};
  const int fd = files[which].Get();
  FUZZ_CHECK(fd >= 0);
  FUZZ_CHECK(::ftruncate(fd, 0) == 0);
  FUZZ_CHECK(::lseek(fd, 0, SEEK_SET) == 0);
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t got = ::write(fd, bytes.data() + written, bytes.size() - written);
    FUZZ_CHECK(got > 0);
    written += static_cast<std::size_t>(got);
  }
  FUZZ_CHECK(::lseek(fd, 0, SEEK_SET) == 0);
  return fd;
}

// The lines as the rules read them, one byte at a time: read a line, then
// test for the end.
std::vector<std::string> ExpectedLines(std::string_view bytes, LineEnding ending) {
  const std::string_view text = bytes.substr(0, bytes.find(EndOfText));
  const char lineEnd = ending == LineEnding::CarriageReturn ? CarriageReturn : LineFeed;
  std::vector<std::string> lines;
  std::size_t at = 0;
  do {
    const std::size_t end = std::min(text.find(lineEnd, at), text.size());
    std::string line(text.substr(at, end - at));
    at = end;
    if (at < text.size()) {
      ++at;
      if (ending == LineEnding::CarriageReturn && at < text.size() && text[at] == LineFeed) ++at;
    }
    lines.push_back(std::move(line));
  } while (at < text.size());
  return lines;
}

std::vector<std::string> ReadAllLines(int fd, LineEnding ending, std::size_t inputSize) {
  LineReader reader(fd, ending);
  std::vector<std::string> lines;
  do {
    std::string line;
    FUZZ_CHECK(reader.ReadLine(line));
    lines.push_back(std::move(line));
    FUZZ_CHECK(lines.size() <= inputSize + 1);  // a reader that stops advancing
  } while (!reader.AtEnd());
  FUZZ_CHECK(reader.Error() == 0);
  return lines;
}

// Returns the line end the detection found.
LineEnding CheckReader(std::string_view bytes, LineEnding ending, std::vector<std::string>& lines) {
  const int fd = MemoryFile(0, bytes);
  const std::string_view text = bytes.substr(0, bytes.find(EndOfText));
  const bool lineFeedOnly = text.find(CarriageReturn) == std::string_view::npos && text.find(LineFeed) != std::string_view::npos;
  int error = 0;
  const LineEnding detected = DetectLineEnding(fd, error);
  FUZZ_CHECK(detected == (lineFeedOnly ? LineEnding::LineFeed : LineEnding::CarriageReturn));
  FUZZ_CHECK(error == 0);
  FUZZ_CHECK(::lseek(fd, 0, SEEK_CUR) == 0);
  lines = ReadAllLines(fd, ending, bytes.size());
  FUZZ_CHECK(lines == ExpectedLines(bytes, ending));
  return detected;
}

// A packet socket hands out one packet per read: short reads of a known
// size, as a pipe or a slow disk may give them.
void CheckChunkedReader(std::string_view bytes, LineEnding ending, std::size_t chunk) {
  int ends[2];
  FUZZ_CHECK(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends) == 0);
  FileDescriptor reading(ends[0]);
  {
    FileDescriptor writing(ends[1]);
    chunk = std::max(chunk, bytes.size() / 128 + 1);  // few enough packets to fit the socket buffer
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
      const std::string_view packet = bytes.substr(at, chunk);
      FUZZ_CHECK(::send(writing.Get(), packet.data(), packet.size(), MSG_DONTWAIT) == static_cast<ssize_t>(packet.size()));
    }
  }
  FUZZ_CHECK(ReadAllLines(reading.Get(), ending, bytes.size()) == ExpectedLines(bytes, ending));
}

bool BreaksLine(char byte) { return byte == CarriageReturn || byte == LineFeed || byte == EndOfText; }

void CheckSeparatorPass(const std::vector<std::string>& lines, const ConfigRecord& config, std::vector<std::string>& out) {
  const std::string separator = MakeSeparatorLine(config);
  FUZZ_CHECK(separator.size() <= 79);
  FUZZ_CHECK(separator.rfind("\x1b[", 0) == 0);
  for (const char byte : separator) FUZZ_CHECK(!BreaksLine(byte));
  SeparatorState state;
  for (const std::string& line : lines) {
    const SeparatorOutput produced = SeparatorLineRule(line, state, separator);
    if (produced.SeparatorLine) {
      FUZZ_CHECK(*produced.SeparatorLine == separator);
      out.push_back(*produced.SeparatorLine);
    }
    const bool dropped = line.size() >= 2 && line[1] == '[';
    FUZZ_CHECK(produced.OutputLine.has_value() == !dropped);
    if (!produced.OutputLine) continue;
    const std::string& output = *produced.OutputLine;
    FUZZ_CHECK(!output.empty());
    const std::string_view current(line);
    std::string entryMarked(current.substr(0, 18));
    if (current.size() >= 18) entryMarked += '\xFF';
    if (current.size() > 18) entryMarked += current.substr(18, 80);
    const bool allowed = output == line || output == "\x08" + line ||
                         (current.size() >= 19 && output == entryMarked) ||
                         output == std::string("+\xFF") + std::string(current.size() > 34 ? current.substr(34, 80) : "");
    FUZZ_CHECK(allowed);
    out.push_back(output);
  }
  FUZZ_CHECK(state.PreviousLine == lines.back());
}

// The colour rule as written: position by position.
std::string ExpectedColourLine(std::string_view line, const ColourSelections& selections) {
  std::string out;
  std::size_t at = 0;
  while (at < line.size()) {
    if (at + 1 < line.size() && line[at] == '@' && line[at + 1] == 'X') {
      const std::string_view code = line.substr(at + 2, 2);
      int colour = 0;
      if (code.size() == 2 && code[0] == '0') {
        const char digit = code[1];
        if (digit >= '0' && digit <= '9') colour = digit == '0' ? 1 : digit - '0';
        else if ((digit | 0x20) >= 'a' && (digit | 0x20) <= 'f') colour = (digit | 0x20) - 'a' + 10;
      }
      if (colour != 0) out += selections[static_cast<std::size_t>(colour - 1)];
      at += 4;
    } else {
      out += line[at++];
    }
  }
  return out;
}

void CheckColourPass(const std::vector<std::string>& lines, const ConfigRecord& config, std::vector<std::string>& out) {
  const ColourSelections selections = MakeColourSelections(config);
  for (const std::string& selection : selections) {
    FUZZ_CHECK(selection.size() >= 3 && selection.rfind("\x1b[", 0) == 0 && selection.back() == 'm');
    for (std::size_t i = 2; i + 1 < selection.size(); ++i) {
      FUZZ_CHECK((selection[i] >= '0' && selection[i] <= '9') || selection[i] == ';');
    }
  }
  for (const std::string& line : lines) {
    std::string output = ColourLineRule(line, selections);
    if (line.find("@X") == std::string::npos) FUZZ_CHECK(output == line);
    FUZZ_CHECK(output == ExpectedColourLine(line, selections));
    out.push_back(std::move(output));
  }
}

// What a pass writes, CopyBack reads: the same lines.
void CheckRoundTrip(const std::vector<std::string>& lines) {
  const int fd = MemoryFile(1, {});
  {
    LineWriter writer(FileDescriptor(::dup(fd)));
    for (const std::string& line : lines) FUZZ_CHECK(writer.WriteLine(line));
    FUZZ_CHECK(writer.Finish(LineWriter::Durability::Buffered) == 0);
  }
  FUZZ_CHECK(::lseek(fd, 0, SEEK_SET) == 0);
  FUZZ_CHECK(ReadAllLines(fd, LineEnding::CarriageReturn, 1u << 30) == lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputReader input(data, size);
  const std::uint8_t flags = input.Byte();
  const LineEnding ending = (flags & 1) != 0 ? LineEnding::LineFeed : LineEnding::CarriageReturn;
  ConfigRecord config;
  if ((flags & 2) != 0) {
    const std::string_view record = input.Bytes(sizeof config);
    std::memcpy(&config, record.data(), record.size());
  }
  const std::string_view bytes = input.Rest();
  std::vector<std::string> lines;
  if ((flags & 4) != 0) CheckChunkedReader(bytes, ending, 1u + (flags >> 3));
  // The run reads a list in the mode it detects; the rules see such lines.
  if (CheckReader(bytes, ending, lines) != ending) return 0;

  std::vector<std::string> separated;
  CheckSeparatorPass(lines, config, separated);
  if (!separated.empty()) CheckRoundTrip(separated);
  std::vector<std::string> coloured;
  CheckColourPass(lines, config, coloured);
  CheckRoundTrip(coloured);
  return 0;
}

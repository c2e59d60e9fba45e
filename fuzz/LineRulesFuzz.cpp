// The list reader and both line rules, fed any bytes. Checked on every
// input:
// - the reader cuts the bytes before the first Ctrl-Z into exactly the
//   lines a plain byte-by-byte reading gives (a line ends at CR LF, CR or
//   LF), from a file, from short reads and from memory in small blocks, so
//   no byte of a line is lost;
// - the separator pass, in either entry layout, never yields an empty
//   line, writes its separator line without line-breaking bytes, drops
//   only old separator lines, and every output line is the whole line in
//   one of the forms its rules allow;
// - the colour pass yields for every line what a byte-by-byte reading of
//   its rule gives, and leaves a line without "@X" unchanged;
// - both passes, fed the list in small blocks so that lines come in
//   pieces, write byte for byte what the rules give for whole lines, and
//   the in-memory conversion gives the same;
// - lines written with CR LF read back as the same lines.
//
// Input: a flag byte, optionally a 107-byte settings record, then the file.
// The flags choose the entry layout and the block size the passes are fed
// in, and can have the reader take the file in short reads of that size.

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
#include "convert/engine/BlockSource.h"
#include "convert/engine/ColourPass.h"
#include "convert/engine/InMemoryConversion.h"
#include "convert/engine/LineReader.h"
#include "convert/engine/LineRule.h"
#include "convert/engine/LineWriter.h"
#include "convert/engine/SeparatorPass.h"
#include "platform/FileDescriptor.h"
#include "platform/NamedFile.h"

namespace {

using namespace quill;
using quill::fuzz::InputReader;

constexpr char CarriageReturn = '\x0D';
constexpr char LineFeed = '\x0A';
constexpr char EndOfText = '\x1A';

// One memory file per use, made once and refilled for every input.
const NamedFile& MemoryFile(int which, std::string_view bytes) {
  static const NamedFile files[2] = {NamedFile{FileDescriptor(::memfd_create("quill-fuzz-list", 0)), "fuzz input"},
                                     NamedFile{FileDescriptor(::memfd_create("quill-fuzz-work", 0)), "fuzz work"}};
  const NamedFile& file = files[which];
  const int fd = file.Descriptor.Get();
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
  return file;
}

// The lines as the rules read them, one byte at a time: read a line, then
// test for the end. CR, LF and CR LF each end a line.
std::vector<std::string> ExpectedLines(std::string_view bytes) {
  const std::string_view text = bytes.substr(0, bytes.find(EndOfText));
  std::vector<std::string> lines;
  std::size_t at = 0;
  do {
    std::string line;
    while (at < text.size() && text[at] != CarriageReturn && text[at] != LineFeed) line += text[at++];
    if (at < text.size()) {
      const bool pair = text[at] == CarriageReturn && at + 1 < text.size() && text[at + 1] == LineFeed;
      at += pair ? 2 : 1;
    }
    lines.push_back(std::move(line));
  } while (at < text.size());
  return lines;
}

std::vector<std::string> ReadAllLines(BlockSource& source, std::size_t inputSize) {
  LineReader reader(source);
  std::vector<std::string> lines;
  for (;;) {
    Result<std::string> line = reader.ReadLine();
    FUZZ_CHECK(line.Ok());
    lines.push_back(std::move(line).Value());
    FUZZ_CHECK(lines.size() <= inputSize + 1);  // a reader that stops advancing
    const Result<bool> atEnd = reader.AtEnd();
    FUZZ_CHECK(atEnd.Ok());
    if (atEnd.Value()) return lines;
  }
}

std::vector<std::string> ReadAllLines(const NamedFile& file, std::size_t inputSize) {
  DescriptorBlocks blocks(file);
  return ReadAllLines(blocks, inputSize);
}

void CheckReader(std::string_view bytes, std::size_t blockSize, const std::vector<std::string>& expected) {
  FUZZ_CHECK(ReadAllLines(MemoryFile(0, bytes), bytes.size()) == expected);
  MemoryBlocks blocks(bytes, blockSize);
  FUZZ_CHECK(ReadAllLines(blocks, bytes.size()) == expected);
}

// A packet socket hands out one packet per read: short reads of a known
// size, as a pipe or a slow disk may give them.
void CheckChunkedReader(std::string_view bytes, std::size_t chunk, const std::vector<std::string>& expected) {
  int ends[2];
  FUZZ_CHECK(::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends) == 0);
  const NamedFile reading{FileDescriptor(ends[0]), "fuzz input"};
  {
    FileDescriptor writing(ends[1]);
    chunk = std::max(chunk, bytes.size() / 128 + 1);  // few enough packets to fit the socket buffer
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
      const std::string_view packet = bytes.substr(at, chunk);
      FUZZ_CHECK(::send(writing.Get(), packet.data(), packet.size(), MSG_DONTWAIT) ==
                 static_cast<ssize_t>(packet.size()));
    }
  }
  FUZZ_CHECK(ReadAllLines(reading, bytes.size()) == expected);
}

bool BreaksLine(char byte) { return byte == CarriageReturn || byte == LineFeed || byte == EndOfText; }

bool IsBlank(char byte) { return byte == ' ' || byte == '\t'; }

// The continuation mark replaces the first 34 characters when they are all
// blanks, and otherwise the blanks before the first other character.
std::string ContinuationForm(std::string_view line) {
  const std::string_view lead = line.substr(0, 34);
  std::size_t dropped = 0;
  while (dropped < lead.size() && IsBlank(lead[dropped])) ++dropped;
  return "+\xFF" + std::string(line.substr(dropped));
}

void CheckSeparatorPass(const std::vector<std::string>& lines, const ConfigRecord& config, EntryLayout layout,
                        std::vector<std::string>& out) {
  const std::string separator = MakeSeparatorLine(config);
  FUZZ_CHECK(separator.size() <= 79);
  FUZZ_CHECK(IsOldSeparatorLine(separator));
  for (const char byte : separator) FUZZ_CHECK(!BreaksLine(byte));
  SeparatorState state;
  for (const std::string& line : lines) {
    const SeparatorOutput produced = SeparatorLineRule(line, state, separator, layout);
    if (produced.SeparatorLine) {
      FUZZ_CHECK(*produced.SeparatorLine == separator);
      out.push_back(*produced.SeparatorLine);
    }
    const bool dropped =
        line.size() >= 5 && line[0] == '\x1b' && line[1] == '[' &&
        (line.compare(2, 3, ";1m") == 0 || line.compare(3, 3, ";1m") == 0 || line.compare(4, 3, ";1m") == 0);
    FUZZ_CHECK(produced.OutputLine.has_value() == !dropped);
    if (!produced.OutputLine) continue;
    const std::string& output = *produced.OutputLine;
    FUZZ_CHECK(!output.empty());
    const std::string_view current(line);
    std::string entryMarked(current.substr(0, 18));
    if (current.size() >= 18) entryMarked += '\xFF';
    if (current.size() > 18) entryMarked += current.substr(18);
    const bool allowed = output == line || output == "\x08" + line || (current.size() >= 19 && output == entryMarked) ||
                         output == ContinuationForm(current);
    FUZZ_CHECK(allowed);
    out.push_back(output);
  }
  FUZZ_CHECK(state.PreviousStart == lines.back().substr(0, 7));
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
        if (digit >= '0' && digit <= '9')
          colour = digit == '0' ? 1 : digit - '0';
        else if ((digit | 0x20) >= 'a' && (digit | 0x20) <= 'f')
          colour = (digit | 0x20) - 'a' + 10;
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
  const NamedFile& file = MemoryFile(1, {});
  {
    LineWriter writer(NamedFile{FileDescriptor(::dup(file.Descriptor.Get())), file.Path}, "Cannot write");
    for (const std::string& line : lines) writer.WriteLine(line);
    FUZZ_CHECK(writer.Finish(LineWriter::Durability::Buffered).Ok());
  }
  FUZZ_CHECK(::lseek(file.Descriptor.Get(), 0, SEEK_SET) == 0);
  FUZZ_CHECK(ReadAllLines(file, 1u << 30) == lines);
}

std::string DosText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text.append(line).append("\r\n");
  return text;
}

std::string Streamed(std::string_view bytes, LineRule& rule, std::size_t blockSize) {
  MemoryBlocks blocks(bytes, blockSize);
  LineReader reader(blocks);
  std::string written;
  StringSink out(written);
  PassProgress unwatched;
  FUZZ_CHECK(StreamLines(reader, rule, out, unwatched).Ok());
  return written;
}

// What a conversion writes back after the converted lines: a list that
// ends at a Ctrl-Z that more bytes follow keeps the Ctrl-Z and those bytes.
std::string_view KeptTail(std::string_view bytes) {
  const std::size_t end = bytes.find('\x1a');
  if (end == std::string_view::npos || end + 1 == bytes.size()) return {};
  return bytes.substr(end);
}

// Lines in pieces give what whole lines give: the separator pass over the
// list, the colour pass over the list and over the separator pass's output.
void CheckStreaming(std::string_view bytes, std::size_t blockSize, const ConfigRecord& config, EntryLayout layout,
                    const std::vector<std::string>& separated, const std::vector<std::string>& coloured) {
  SeparatorStream separator(config, layout);
  const std::string separatedText = Streamed(bytes, separator, blockSize);
  FUZZ_CHECK(separatedText == DosText(separated));
  ColourStream colours(config);
  FUZZ_CHECK(Streamed(bytes, colours, blockSize) == DosText(coloured));
  if (layout != EntryLayout::Counter) return;  // the in-memory conversion is the counter layout's
  FUZZ_CHECK(ConvertListInMemory(bytes, config, false) == separatedText + std::string(KeptTail(bytes)));
  const ColourSelections selections = MakeColourSelections(config);
  std::vector<std::string> both;
  for (const std::string& line : separated) both.push_back(ColourLineRule(line, selections));
  ColourStream again(config);
  FUZZ_CHECK(Streamed(separatedText, again, blockSize) == DosText(both));
  FUZZ_CHECK(ConvertListInMemory(bytes, config, true) == DosText(both) + std::string(KeptTail(bytes)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputReader input(data, size);
  const std::uint8_t flags = input.Byte();
  const std::size_t blockSize = 1u + (flags >> 3);
  const EntryLayout layout = (flags & 1) != 0 ? EntryLayout::Name : EntryLayout::Counter;
  ConfigRecord config;
  if ((flags & 2) != 0) {
    const std::string_view record = input.Bytes(sizeof config);
    std::memcpy(&config, record.data(), record.size());
  }
  const std::string_view bytes = input.Rest();
  const std::vector<std::string> lines = ExpectedLines(bytes);
  if ((flags & 4) != 0) CheckChunkedReader(bytes, blockSize, lines);
  CheckReader(bytes, blockSize, lines);

  std::vector<std::string> separated;
  CheckSeparatorPass(lines, config, layout, separated);
  if (!separated.empty()) CheckRoundTrip(separated);
  std::vector<std::string> coloured;
  CheckColourPass(lines, config, coloured);
  CheckRoundTrip(coloured);
  CheckStreaming(bytes, blockSize, config, layout, separated, coloured);
  return 0;
}

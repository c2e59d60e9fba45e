// The list reader and both line rules, fed any bytes. Checked on every
// input:
// - the reader cuts the bytes before the first Ctrl-Z into exactly the
//   lines a plain byte-by-byte reading gives (a line ends at CR LF, CR or
//   LF), from a file, from short reads and from memory in small blocks, so
//   no byte of a line is lost;
// - the separator pass, in each entry layout, never yields an empty line,
//   writes its separator line without line-breaking bytes, drops only a
//   line of an old separator's shape right above a line that opens an
//   entry, writes a separator right above every line that opens one, keeps
//   marked lines as they are, and every output line is the whole line in
//   one of the forms its rules allow;
// - the colour pass yields for every line what a byte-by-byte reading of
//   its rule gives, and leaves a line without a code unchanged;
// - both passes and the way back, fed the list in small blocks so that
//   lines come in pieces, write byte for byte what the rules give for
//   whole lines (with --entries=auto, in the layout it chose), and the
//   in-memory conversion gives the same;
// - a run over its own output, plain or pcb, gives the same bytes (but for
//   a pcb run over a line whose codes, once converted, make it a head or
//   none: in the counter layout a code before column 17, as the DOS tool
//   had it);
// - lines written with CR LF read back as the same lines.
//
// Input: a flag byte, optionally a 107-byte settings record, then the file.
// The flags choose the entry layout (bits 0 and 3: counter, name, column1,
// auto) and the block size the passes are fed in, and can have the reader
// take the file in short reads of that size.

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
#include "convert/engine/PcbCode.h"
#include "convert/engine/RuleSet.h"
#include "convert/engine/SeparatorPass.h"
#include "convert/engine/SeparatorStream.h"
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

// An old separator's shape, as the setup writes it (no code, or "3" and
// 0-7) or with the settings' own code, then ";1m"; at most 255 bytes.
bool OldSeparatorShape(std::string_view line, std::string_view code) {
  if (line.size() > 255 || line.substr(0, 2) != "\x1b[") return false;
  const std::string_view rest = line.substr(2);
  const bool setup = rest.substr(0, 3) == ";1m" || (rest.size() >= 5 && rest[0] == '3' && rest[1] >= '0' &&
                                                    rest[1] <= '7' && rest.substr(2, 3) == ";1m");
  return setup || (!code.empty() && rest.substr(0, code.size()) == code && rest.substr(code.size(), 3) == ";1m");
}

// The separator rule over whole lines, each with the next in view: its
// lines, checked line by line as they come.
std::vector<std::string> CheckSeparatorPass(const std::vector<std::string>& lines, const ConfigRecord& config,
                                            EntryLayout layout) {
  const SeparatorRules rules = MakeSeparatorRules(config, layout, false);
  FUZZ_CHECK(rules.Line.size() <= 79);
  FUZZ_CHECK(OldSeparatorShape(rules.Line, rules.Code));
  for (const char byte : rules.Line) FUZZ_CHECK(!BreaksLine(byte));
  std::vector<std::string> out;
  SeparatorState state;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const bool nextOpens = i + 1 < lines.size() && OpensEntry(lines[i + 1], rules);
    SeparatorLines produced;
    SeparatorLineRule(line, nextOpens, state, produced, rules);
    const bool dropped = nextOpens && OldSeparatorShape(line, rules.Code);
    FUZZ_CHECK(produced.WritesOutput == !dropped);
    if (dropped) {
      FUZZ_CHECK(!produced.WritesSeparator);
      continue;
    }
    FUZZ_CHECK(produced.WritesSeparator == OpensEntry(line, rules));
    if (produced.WritesSeparator) out.push_back(rules.Line);
    const std::string output = std::string(produced.Head) + std::string(produced.Mark) + std::string(produced.Tail);
    FUZZ_CHECK(!output.empty());
    const std::string_view current(line);
    std::string entryMarked(current.substr(0, 18));
    if (current.size() >= 18) entryMarked += '\xFF';
    if (current.size() > 18) entryMarked += current.substr(18);
    const bool entryMark =
        layout == EntryLayout::Counter && produced.WritesSeparator && current.size() >= 19 && output == entryMarked;
    const bool allowed = output == line || output == "\x08" + line || entryMark || output == ContinuationForm(current);
    FUZZ_CHECK(allowed);
    // Marked lines keep their bytes.
    if (!line.empty() && line[0] == '\x08') FUZZ_CHECK(output == line);
    if (!line.empty() && line[0] == '+') FUZZ_CHECK(output == line || output == "\x08" + line);
    out.push_back(output);
  }
  return out;
}

// The way back over whole lines.
std::vector<std::string> StripLines(const std::vector<std::string>& lines, const ConfigRecord& config,
                                    EntryLayout layout) {
  const SeparatorRules rules = MakeSeparatorRules(config, layout, false);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SeparatorLines produced;
    StripLineRule(lines[i], i + 1 < lines.size() && OpensEntry(lines[i + 1], rules), produced, rules);
    if (produced.WritesOutput) {
      out.push_back(std::string(produced.Head) + std::string(produced.Mark) + std::string(produced.Tail));
    }
  }
  return out;
}

// The colour rule as written: position by position. A code is "@X", a
// digit or a capital A-F, and a hexadecimal digit in either case; any
// other byte, an "@" included, is copied.
std::string ExpectedColourLine(std::string_view line, const ColourSelections& selections) {
  std::string out;
  std::size_t at = 0;
  while (at < line.size()) {
    int colour = 0;
    if (at + 3 < line.size() && line[at] == '@' && line[at + 1] == 'X') {
      const char background = line[at + 2];
      const char digit = line[at + 3];
      const bool backgroundOk = (background >= '0' && background <= '9') || (background >= 'A' && background <= 'F');
      if (backgroundOk && digit >= '0' && digit <= '9') colour = digit == '0' ? 1 : digit - '0';
      if (backgroundOk && (digit | 0x20) >= 'a' && (digit | 0x20) <= 'f') colour = (digit | 0x20) - 'a' + 10;
    }
    if (colour != 0) {
      out += selections[static_cast<std::size_t>(colour - 1)];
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
    FUZZ_CHECK(ColourLineRule(output, selections) == output);  // no code is made of the bytes around one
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

LayoutChoice ChoiceOf(EntryLayout layout) {
  switch (layout) {
    case EntryLayout::Name:
      return LayoutChoice::Name;
    case EntryLayout::Column1:
      return LayoutChoice::Column1;
    case EntryLayout::Counter:
      break;
  }
  return LayoutChoice::Counter;
}

// Lines in pieces give what whole lines give: the separator pass and the
// way back over the list (with auto, in the layout it chose), the colour
// pass over the list and over the separator pass's output.
void CheckStreaming(std::string_view bytes, std::size_t blockSize, const ConfigRecord& config, LayoutChoice choice,
                    const std::vector<std::string>& lines, const std::vector<std::string>& coloured) {
  SeparatorStream separator(config, choice);
  const std::string separatedText = Streamed(bytes, separator, blockSize);
  const EntryLayout layout = separator.Layout();
  if (const std::optional<EntryLayout> asked = AskedLayout(choice)) FUZZ_CHECK(layout == *asked);
  const std::vector<std::string> separated = CheckSeparatorPass(lines, config, layout);
  FUZZ_CHECK(separatedText == DosText(separated));
  SeparatorStream strip(config, ChoiceOf(layout), SeparatorWork::Strip);
  FUZZ_CHECK(Streamed(bytes, strip, blockSize) == DosText(StripLines(lines, config, layout)));
  ColourStream colours(config);
  FUZZ_CHECK(Streamed(bytes, colours, blockSize) == DosText(coloured));
  const RuleSet plain{.Pass = ListPass::Mark, .Entries = choice};
  FUZZ_CHECK(ConvertListInMemory(bytes, config, plain) == separatedText + std::string(KeptTail(bytes)));
  const ColourSelections selections = MakeColourSelections(config);
  std::vector<std::string> both;
  for (const std::string& line : separated) both.push_back(ColourLineRule(line, selections));
  ColourStream again(config);
  FUZZ_CHECK(Streamed(separatedText, again, blockSize) == DosText(both));
  // A pcb run's separator rule knows the separator line as the colour rule
  // leaves it too: a difference only where that line would open an entry.
  const RuleSet pcb{.Pass = ListPass::MarkAndColours, .Entries = choice};
  const std::string pcbText = ConvertListInMemory(bytes, config, pcb);
  if (!IsEntryHead(ColourLineRule(MakeSeparatorLine(config), selections), layout)) {
    FUZZ_CHECK(pcbText == DosText(both) + std::string(KeptTail(bytes)));
  }
}

// A line whose codes the colour rule converts into a head or out of one:
// in the counter layout a code before column 17 moves the columns, in the
// column1 layout codes at the start that run past the bytes the rule looks
// at once converted.
bool ConversionMovesAHead(const std::vector<std::string>& lines, const ConfigRecord& config, EntryLayout layout) {
  const ColourSelections selections = MakeColourSelections(config);
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return IsEntryHead(line, layout) != IsEntryHead(ColourLineRule(line, selections), layout);
  });
}

// A run over its own output, with the same settings and mode, in a layout
// asked for: the same bytes.
void CheckRerun(std::string_view bytes, const ConfigRecord& config, EntryLayout layout,
                const std::vector<std::string>& lines) {
  for (const ListPass pass : {ListPass::Mark, ListPass::MarkAndColours}) {
    if (pass == ListPass::MarkAndColours && ConversionMovesAHead(lines, config, layout)) continue;
    const RuleSet rules{.Pass = pass, .Entries = ChoiceOf(layout)};
    const std::string first = ConvertListInMemory(bytes, config, rules);
    FUZZ_CHECK(ConvertListInMemory(first, config, rules) == first);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  InputReader input(data, size);
  const std::uint8_t flags = input.Byte();
  const std::size_t blockSize = 1u + (flags >> 4);
  constexpr LayoutChoice Choices[] = {LayoutChoice::Counter, LayoutChoice::Name, LayoutChoice::Column1,
                                      LayoutChoice::Auto};
  const LayoutChoice choice = Choices[(flags & 1) | ((flags >> 2) & 2)];
  ConfigRecord config;
  if ((flags & 2) != 0) {
    const std::string_view record = input.Bytes(sizeof config);
    std::memcpy(&config, record.data(), record.size());
  }
  const std::string_view bytes = input.Rest();
  const std::vector<std::string> lines = ExpectedLines(bytes);
  if ((flags & 4) != 0) CheckChunkedReader(bytes, blockSize, lines);
  CheckReader(bytes, blockSize, lines);

  const EntryLayout layout = AskedLayout(choice).value_or(EntryLayout::Column1);
  const std::vector<std::string> separated = CheckSeparatorPass(lines, config, layout);
  if (!separated.empty()) CheckRoundTrip(separated);
  std::vector<std::string> coloured;
  CheckColourPass(lines, config, coloured);
  CheckRoundTrip(coloured);
  CheckStreaming(bytes, blockSize, config, choice, lines, coloured);
  CheckRerun(bytes, config, layout, lines);
  return 0;
}

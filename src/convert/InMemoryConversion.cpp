#include "convert/InMemoryConversion.h"

#include "convert/ColourPass.h"
#include "convert/SeparatorPass.h"

namespace quill {

namespace {

constexpr char CarriageReturn = '\x0D';
constexpr char LineFeed = '\x0A';
constexpr char EndOfText = '\x1A';
constexpr std::string_view LineEnd = "\r\n";

// The lines as the list reader hands them out: the file ends at its first
// Ctrl-Z; a file with an LF but no CR before that has LF line ends, any
// other ends its lines at CR, with an LF right after it skipped. Reading
// comes before the test for the end, so an empty file is one empty line.
template <typename Each>
void ForEachLine(std::string_view bytes, Each each) {
  const std::string_view text = bytes.substr(0, bytes.find(EndOfText));
  const bool lineFeedEnds = text.find(CarriageReturn) == std::string_view::npos &&
                            text.find(LineFeed) != std::string_view::npos;
  const char lineEnd = lineFeedEnds ? LineFeed : CarriageReturn;
  std::size_t at = 0;
  do {
    const std::size_t stop = std::min(text.find(lineEnd, at), text.size());
    each(text.substr(at, stop - at));
    at = stop + 1;
    if (!lineFeedEnds && at < text.size() && text[at] == LineFeed) ++at;
  } while (at < text.size());
}

void AppendLine(std::string& out, std::initializer_list<std::string_view> pieces) {
  for (const std::string_view piece : pieces) out += piece;
  out += LineEnd;
}

}  // namespace

std::string ConvertListInMemory(std::string_view listBytes, const ConfigRecord& record, bool pcbMode) {
  // The separator pass writes every line with CR LF and no line holds a CR
  // or a Ctrl-Z, so the colour pass would read back exactly these lines:
  // it takes them as they come.
  const ColourSelections selections = MakeColourSelections(record);
  std::string colourBuffer;
  std::string out;
  out.reserve(listBytes.size() + listBytes.size() / 4);
  const auto emit = [&](std::initializer_list<std::string_view> pieces) {
    if (!pcbMode) return AppendLine(out, pieces);
    std::string line;
    for (const std::string_view piece : pieces) line += piece;
    AppendLine(out, {ColourLineRule(line, selections, colourBuffer)});
  };

  const std::string separatorLine = MakeSeparatorLine(record);
  SeparatorState state;
  SeparatorLines produced;
  ForEachLine(listBytes, [&](std::string_view line) {
    SeparatorLineRule(line, state, produced);
    if (produced.WritesSeparator) emit({separatorLine});
    if (produced.WritesOutput) emit({produced.Head, produced.Mark, produced.Tail});
  });
  return out;
}

}  // namespace quill

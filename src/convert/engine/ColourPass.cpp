#include "convert/engine/ColourPass.h"

#include <algorithm>
#include <optional>

#include "convert/engine/PcbCode.h"
#include "screen/AnsiColourOrder.h"
#include "screen/ControlBytes.h"

namespace quill {
namespace {

constexpr char Escape = static_cast<char>(ControlByte::Escape);

std::string SelectionFor(int pcbColour, std::uint8_t ansiIndex) {
  std::string selection{Escape, '[', '0', ';'};
  if (ansiIndex >= 1 && ansiIndex <= 7) {
    // Yellow, light blue and white are light screen colours: bold shows them so.
    if (ansiIndex == 3 || ansiIndex == 4 || ansiIndex == 7) selection += "1;";
    selection += '3';
    selection += static_cast<char>('0' + ansiIndex);
  } else {
    // Nothing chosen: the PCBoard colour's own hue, bold for its light half.
    if (pcbColour >= 8) selection += "1;";
    selection += '3';
    selection += static_cast<char>('0' + AnsiColourOfVga(static_cast<std::uint8_t>(pcbColour % 8)));
  }
  selection += 'm';
  return selection;
}

// The rule over bytes[0, stopAt): text is copied, and each code becomes
// its selection (a code may reach past stopAt). Any other "@X" is text.
// Unless the line ends with bytes, an "@" that they cut short of a code it
// may still begin is left for the next piece. Returns where the scan
// stopped; counts adds each code converted.
std::size_t ScanCodes(std::string_view bytes, std::size_t stopAt, bool lineEnds, const ColourSelections& selections,
                      LineSink& out, ColourCounts& counts) {
  std::size_t position = 0;
  std::size_t textStart = 0;
  const auto flushText = [&](std::size_t upTo) {
    if (upTo > textStart) out.Write(bytes.substr(textStart, upTo - textStart));
  };
  while (position < stopAt) {
    const std::size_t at = std::min(bytes.find('@', position), stopAt);
    if (at == stopAt) {
      position = stopAt;
      break;
    }
    const std::string_view code = bytes.substr(at, PcbCodeLength);
    if (!lineEnds && code.size() < PcbCodeLength && MayBeginPcbCode(code)) {
      flushText(at);
      return at;
    }
    const std::optional<int> colour = PcbCodeColour(code);
    if (!colour) {
      position = at + 1;  // an "@" of the text: the scan goes on with the byte after it
      continue;
    }
    flushText(at);
    out.Write(selections[static_cast<std::size_t>(*colour - 1)]);
    ++counts.Converted;
    position = at + PcbCodeLength;
    textStart = position;
  }
  flushText(std::min(position, bytes.size()));
  return position;
}

}  // namespace

ColourSelections MakeColourSelections(const ConfigRecord& config) {
  ColourSelections selections;
  for (int n = 1; n <= ConfigRecord::PcbColours; ++n) {
    selections[static_cast<std::size_t>(n - 1)] = SelectionFor(n, config.AnsiMap(n));
  }
  return selections;
}

std::string ColourLineRule(std::string_view currentLine, const ColourSelections& selections) {
  std::string outputLine;
  StringSink out(outputLine);
  ColourCounts uncounted;
  ScanCodes(currentLine, currentLine.size(), true, selections, out, uncounted);
  return outputLine;
}

ColourStream::ColourStream(const ConfigRecord& config) : selections_(MakeColourSelections(config)) {}

void ColourStream::Feed(std::string_view piece, bool endsLine, LineSink& out) {
  if (!held_.empty()) {
    // A code that begins in the held bytes ends within three more.
    const std::size_t heldSize = held_.size();
    held_.append(piece.substr(0, PcbCodeLength - 1));
    const bool whole = endsLine && piece.size() < PcbCodeLength;
    const std::size_t reached = ScanCodes(held_, heldSize, whole, selections_, out, counts_);
    if (reached < heldSize) {  // the piece was too short to finish it
      held_.erase(0, reached);
      if (endsLine) out.EndLine();
      return;
    }
    piece.remove_prefix(reached - heldSize);
    held_.clear();
  }
  const std::size_t reached = ScanCodes(piece, piece.size(), endsLine, selections_, out, counts_);
  held_.assign(piece.substr(reached));
  if (endsLine) out.EndLine();
}

}  // namespace quill

#include "convert/ColourPass.h"

#include <optional>

namespace quill {
namespace {

constexpr char Escape = '\x1B';

// ANSI colour index of each PC text hue 0..7 (the low three bits of a colour).
constexpr std::array<char, 8> AnsiIndexOfHue = {'0', '4', '2', '6', '1', '5', '3', '7'};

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
    selection += AnsiIndexOfHue[static_cast<std::size_t>(pcbColour % 8)];
  }
  selection += 'm';
  return selection;
}

// The PCBoard colour a code names: "0" then a decimal or hexadecimal digit
// in either case; "00" counts as "01".
std::optional<int> PcbColourOf(std::string_view code) {
  if (code.size() < 2 || code[0] != '0') return std::nullopt;
  const char digit = code[1];
  if (digit == '0') return 1;
  if (digit >= '1' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return std::nullopt;
}

}  // namespace

ColourSelections MakeColourSelections(const ConfigRecord& config) {
  ColourSelections selections;
  for (int n = 1; n <= ConfigRecord::PcbColours; ++n) {
    selections[static_cast<std::size_t>(n - 1)] = SelectionFor(n, config.AnsiMap(n));
  }
  return selections;
}

std::string ColourLineRule(std::string_view CurrentLine, const ColourSelections& selections) {
  std::string OutputLine;
  return std::string(ColourLineRule(CurrentLine, selections, OutputLine));
}

std::string_view ColourLineRule(std::string_view CurrentLine, const ColourSelections& selections, std::string& buffer) {
  if (CurrentLine.find("@X") == std::string_view::npos) return CurrentLine;
  std::string& OutputLine = buffer;
  OutputLine.clear();
  std::size_t Position = 0;
  while (Position < CurrentLine.size()) {
    const std::size_t at = CurrentLine.find("@X", Position);
    if (at == std::string_view::npos) break;
    OutputLine.append(CurrentLine.substr(Position, at - Position));
    // The code is consumed whether or not it names a colour, even when the line ends first.
    if (const auto n = PcbColourOf(CurrentLine.substr(at + 2, 2))) OutputLine += selections[static_cast<std::size_t>(*n - 1)];
    Position = at + 4;
  }
  if (Position < CurrentLine.size()) OutputLine.append(CurrentLine.substr(Position));
  return OutputLine;
}

}  // namespace quill

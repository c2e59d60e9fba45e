#pragma once
// The colour-code pass's line rule: PCBoard "@X" codes become ANSI colour
// selections. Pure: no I/O, no state between lines.

#include <array>
#include <string>
#include <string_view>

#include "config/ConfigRecord.h"
#include "convert/LineStream.h"

namespace quill {

// The bytes written for each PCBoard colour 1..15 (at [n - 1]), made once
// per pass from the settings.
using ColourSelections = std::array<std::string, ConfigRecord::PcbColours>;

ColourSelections MakeColourSelections(const ConfigRecord& config);

std::string ColourLineRule(std::string_view currentLine, const ColourSelections& selections);

// The pass: the rule over lines that come in pieces. A code cut by the end
// of a piece waits, at most three bytes, for the next.
class ColourStream final : public LineStream {
 public:
  explicit ColourStream(const ConfigRecord& config);
  void Feed(std::string_view piece, bool endsLine, LineSink& out) override;

 private:
  const ColourSelections selections_;
  std::string held_;
};

}  // namespace quill

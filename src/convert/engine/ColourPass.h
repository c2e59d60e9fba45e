#pragma once
// The colour-code pass's line rule: PCBoard colour codes become ANSI
// colour selections; every other byte, an "@X" that is no code included,
// stays. Pure: no I/O, no state between lines.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "config/ConfigRecord.h"
#include "convert/engine/LineRule.h"

namespace quill {

// The bytes written for each PCBoard colour 1..15 (at [n - 1]), made once
// per pass from the settings.
using ColourSelections = std::array<std::string, ConfigRecord::PcbColours>;

ColourSelections MakeColourSelections(const ConfigRecord& config);

std::string ColourLineRule(std::string_view currentLine, const ColourSelections& selections);

// What one pass did with the colour codes, counted as it goes.
struct ColourCounts {
  std::size_t Converted = 0;  // replaced by a colour selection
  bool operator==(const ColourCounts&) const = default;
};

// The pass: the rule over lines that come in pieces. A code cut by the end
// of a piece waits, at most three bytes, for the next.
class ColourStream final : public LineRule {
 public:
  explicit ColourStream(const ConfigRecord& config);
  void Feed(std::string_view piece, bool endsLine, LineSink& out) override;
  const ColourCounts& Counts() const { return counts_; }

 private:
  const ColourSelections selections_;
  std::string held_;
  ColourCounts counts_;
};

}  // namespace quill

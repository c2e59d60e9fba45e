#pragma once
// Runs the line rules over whole lists of lines, as one pass does, for the
// rule tests and the corpus test.

#include <string>
#include <vector>

#include "convert/SeparatorPass.h"

namespace quill::test {

using Lines = std::vector<std::string>;

// Every line the separator rule produces, in the order it produces them.
inline Lines RunSeparatorPass(const Lines& lines, const ConfigRecord& config) {
  const std::string separatorLine = MakeSeparatorLine(config);
  SeparatorState state;
  Lines produced;
  for (const std::string& line : lines) {
    SeparatorOutput output = SeparatorLineRule(line, state, separatorLine);
    if (output.SeparatorLine) produced.push_back(std::move(*output.SeparatorLine));
    if (output.OutputLine) produced.push_back(std::move(*output.OutputLine));
  }
  return produced;
}

}  // namespace quill::test

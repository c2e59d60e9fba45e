#pragma once
// Reads lists and runs the line rules over whole lists of lines, as one
// pass does, for the reader, rule and corpus tests.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/LineReader.h"
#include "convert/SeparatorPass.h"

namespace quill::test {

using Lines = std::vector<std::string>;

// Every line of fd, read the way a pass does: a line first, then the test
// for the end.
inline Lines ReadEveryLine(int fd, LineEnding ending) {
  LineReader reader(fd, ending);
  Lines lines;
  std::string line;
  do {
    EXPECT_TRUE(reader.ReadLine(line));
    lines.push_back(line);
  } while (!reader.AtEnd());
  EXPECT_EQ(reader.Error(), 0);
  return lines;
}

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

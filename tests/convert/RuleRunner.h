#pragma once
// Reads lists and runs the line rules over whole lists of lines, as one
// pass does, for the reader, rule and corpus tests.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "convert/BlockSource.h"
#include "convert/LineReader.h"
#include "convert/LineStream.h"
#include "convert/SeparatorPass.h"

namespace quill::test {

using Lines = std::vector<std::string>;

// Every line of the source, read the way a pass does: a line first, then
// the test for the end.
inline Lines ReadEveryLine(BlockSource& source) {
  LineReader reader(source);
  Lines lines;
  std::string line;
  do {
    EXPECT_TRUE(reader.ReadLine(line));
    lines.push_back(line);
  } while (!reader.AtEnd());
  EXPECT_EQ(reader.Error(), 0);
  return lines;
}

inline Lines ReadEveryLine(int fd) {
  DescriptorBlocks blocks(fd);
  return ReadEveryLine(blocks);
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

// The bytes a pass writes for these bytes, read in blocks of blockSize.
inline std::string StreamThrough(std::string_view bytes, LineStream& rule, std::size_t blockSize) {
  MemoryBlocks blocks(bytes, blockSize);
  LineReader reader(blocks);
  std::string written;
  StringSink out(written);
  PassProgress unwatched;
  EXPECT_EQ(StreamLines(reader, rule, out, unwatched), 0);
  return written;
}

// Lines joined as a pass writes them: each followed by CR LF.
inline std::string DosText(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace quill::test

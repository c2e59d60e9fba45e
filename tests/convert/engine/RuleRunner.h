#pragma once
// Reads lists and runs the line rules over whole lists of lines, as one
// pass does, for the reader, rule and corpus tests.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "convert/engine/BlockSource.h"
#include "convert/engine/LineReader.h"
#include "convert/engine/LineRule.h"
#include "convert/engine/SeparatorPass.h"

namespace quill::test {

using Lines = std::vector<std::string>;

// Every line of the source, read the way a pass does: a line first, then
// the test for the end.
inline Lines ReadEveryLine(BlockSource& source) {
  LineReader reader(source);
  Lines lines;
  for (;;) {
    Result<std::string> line = reader.ReadLine();
    EXPECT_TRUE(line.Ok()) << line.Failure().Message();
    if (!line) return lines;
    lines.push_back(std::move(line).Value());
    const Result<bool> atEnd = reader.AtEnd();
    EXPECT_TRUE(atEnd.Ok()) << atEnd.Failure().Message();
    if (!atEnd || atEnd.Value()) return lines;
  }
}

inline Lines ReadEveryLine(const NamedFile& file) {
  DescriptorBlocks blocks(file);
  return ReadEveryLine(blocks);
}

// Every line the separator rule produces, in the order it produces them.
inline Lines RunSeparatorPass(const Lines& lines, const ConfigRecord& config,
                              EntryLayout layout = EntryLayout::Counter) {
  const std::string separatorLine = MakeSeparatorLine(config);
  SeparatorState state;
  Lines produced;
  for (const std::string& line : lines) {
    SeparatorOutput output = SeparatorLineRule(line, state, separatorLine, layout);
    if (output.SeparatorLine) produced.push_back(std::move(*output.SeparatorLine));
    if (output.OutputLine) produced.push_back(std::move(*output.OutputLine));
  }
  return produced;
}

// The bytes a pass writes for these bytes, read in blocks of blockSize.
inline std::string StreamThrough(std::string_view bytes, LineRule& rule, std::size_t blockSize) {
  MemoryBlocks blocks(bytes, blockSize);
  LineReader reader(blocks);
  std::string written;
  StringSink out(written);
  PassProgress unwatched;
  const Status streamed = StreamLines(reader, rule, out, unwatched);
  EXPECT_TRUE(streamed.Ok()) << streamed.Failure().Message();
  return written;
}

// Lines joined as a pass writes them: each followed by CR LF.
inline std::string DosText(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace quill::test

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
#include "convert/engine/RuleSet.h"
#include "convert/engine/SeparatorPass.h"
#include "convert/engine/SeparatorStream.h"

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

// The rules of a plain or a pcb run.
inline RuleSet MarkRules(bool pcb, LayoutChoice entries = LayoutChoice::Auto) {
  return RuleSet{.Pass = pcb ? ListPass::MarkAndColours : ListPass::Mark, .Entries = entries};
}

// Every line the separator rule (or the way back) produces, in the order
// it produces them, each line decided with the next in view.
inline Lines RunSeparatorPass(const Lines& lines, const ConfigRecord& config, EntryLayout layout = EntryLayout::Counter,
                              SeparatorWork work = SeparatorWork::Mark) {
  const SeparatorRules rules = MakeSeparatorRules(config, layout, false);
  SeparatorState state;
  Lines produced;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool nextOpens = i + 1 < lines.size() && OpensEntry(lines[i + 1], rules);
    SeparatorLines out;
    if (work == SeparatorWork::Strip) {
      StripLineRule(lines[i], nextOpens, out, rules);
    } else {
      SeparatorLineRule(lines[i], nextOpens, state, out, rules);
    }
    if (out.WritesSeparator) produced.push_back(rules.Line);
    if (out.WritesOutput) produced.push_back(std::string(out.Head) + std::string(out.Mark) + std::string(out.Tail));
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

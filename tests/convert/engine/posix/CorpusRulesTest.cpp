// Runs the reader and both line rules over real lists and PCBoard screens
// and checks what the rules promise: nothing lost beyond their own cuts,
// a rerun over their own output giving the same bytes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "convert/engine/BlockSource.h"
#include "convert/engine/ColourPass.h"
#include "convert/engine/InMemoryConversion.h"
#include "convert/engine/LineReader.h"
#include "convert/engine/PcbCode.h"
#include "convert/engine/RuleRunner.h"
#include "convert/engine/SeparatorPass.h"
#include "convert/engine/SeparatorStream.h"
#include "convert/engine/posix/CorpusFiles.h"
#include "support/FileContent.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::Contents;
using test::CorpusSettings;
using test::Lines;
using test::ReadLines;
using test::ReadLinesOf;
using test::RunSeparatorPass;

// The real lists come with the sources; the PCBoard screens have no stated
// licence and stay outside, in the shared corpus, when it is there at all.
struct CorpusSource {
  const char* Name;
  fs::path Directory;
  bool Optional;
};

void PrintTo(const CorpusSource& source, std::ostream* os) { *os << source.Name; }

std::vector<fs::path> FilesIn(const fs::path& directory) {
  std::vector<fs::path> files;
  if (!fs::is_directory(directory)) return files;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    if (entry.is_regular_file() && entry.path().filename() != "LICENSE") {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The bytes a reader must hand on: everything before the first Ctrl-Z
// except the line ends (every CR and every LF), counted straight from the file.
std::size_t TextBytes(const std::string& bytes) {
  const std::string text = bytes.substr(0, bytes.find('\x1A'));
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char byte) { return byte != '\r' && byte != '\n'; }));
}

// What the written lines read back as, the way the copy back reads them.
Lines RoundTrip(const Lines& lines) {
  const fs::path path = fs::path(testing::TempDir()) / ("corpus-roundtrip-" + std::to_string(::getpid()));
  {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
  }
  Lines back = ReadLines(path);
  fs::remove(path);
  return back;
}

bool IsBlank(char byte) { return byte == ' ' || byte == '\t'; }

// A continuation line loses its indentation and nothing else: 34 blanks,
// or fewer blanks and then its text, all of which is kept.
bool KeepsTheText(const std::string& line, const std::string& kept) {
  const std::size_t most = std::min<std::size_t>(34, line.size());
  for (std::size_t dropped = 0; dropped <= most; ++dropped) {
    const bool textFollows = dropped == 34 || dropped == line.size() || !IsBlank(line[dropped]);
    if (textFollows && kept == line.substr(dropped)) return true;
    if (dropped < line.size() && !IsBlank(line[dropped])) return false;
  }
  return false;
}

// Whether out is the line itself, or the line whole under one of the
// rule's marks.
bool IsMarkedForm(const std::string& line, const std::string& out) {
  if (out == line || out == "\x08" + line) return true;
  if (out.size() >= 2 && out[0] == '+' && out[1] == '\xFF') return KeepsTheText(line, out.substr(2));
  return out.size() >= 19 && out[18] == '\xFF' && out.substr(0, 18) + out.substr(19) == line;
}

class CorpusRulesTest : public testing::TestWithParam<CorpusSource> {
 protected:
  void SetUp() override {
    files_ = FilesIn(GetParam().Directory);
    if (files_.empty() && GetParam().Optional) GTEST_SKIP() << "nothing at " << GetParam().Directory;
    ASSERT_FALSE(files_.empty()) << "nothing at " << GetParam().Directory;
  }
  std::vector<fs::path> files_;
  const ConfigRecord config_ = CorpusSettings();
};

INSTANTIATE_TEST_SUITE_P(Sources, CorpusRulesTest,
                         testing::Values(CorpusSource{"Lists", fs::path(QUILL_SOURCE_DIR) / "tests/data/files_bbs",
                                                      false},
                                         CorpusSource{"PcbScreens", fs::path(QUILL_CORPUS_DIR) / "pcb", true}),
                         [](const testing::TestParamInfo<CorpusSource>& info) { return std::string(info.param.Name); });

TEST_P(CorpusRulesTest, ReaderHandsOnEveryTextByte) {
  for (const fs::path& path : files_) {
    SCOPED_TRACE(path.filename().string());
    const Lines lines = ReadLines(path);
    std::size_t total = 0;
    for (const std::string& line : lines) {
      total += line.size();
      EXPECT_EQ(line.find_first_of(std::string("\r\n\x1A")), std::string::npos);
    }
    EXPECT_EQ(total, TextBytes(Contents(path)));
  }
}

TEST_P(CorpusRulesTest, SeparatorRuleKeepsEveryLineInAMarkedForm) {
  for (const EntryLayout layout : {EntryLayout::Counter, EntryLayout::Name, EntryLayout::Column1}) {
    const SeparatorRules rules = MakeSeparatorRules(config_, layout, false);
    for (const fs::path& path : files_) {
      SCOPED_TRACE(path.filename().string() + " " + LayoutName(layout));
      const Lines lines = ReadLines(path);
      SeparatorState state;
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const bool nextOpens = i + 1 < lines.size() && OpensEntry(lines[i + 1], rules);
        SeparatorLines out;
        SeparatorLineRule(line, nextOpens, state, out, rules);
        if (nextOpens && IsSeparatorShaped(line, rules.Code)) {
          EXPECT_FALSE(out.WritesOutput) << line;
          continue;
        }
        ASSERT_TRUE(out.WritesOutput) << line;
        const std::string written = std::string(out.Head) + std::string(out.Mark) + std::string(out.Tail);
        EXPECT_FALSE(written.empty());
        EXPECT_TRUE(IsMarkedForm(line, written)) << line;
        EXPECT_EQ(out.WritesSeparator, OpensEntry(line, rules)) << line;
      }
    }
  }
}

// A line whose head a pcb run changes: the counter layout reads its
// columns as they are, and the code there becomes a longer ANSI sequence.
bool BeginsWithPcbCode(const Lines& lines) {
  return std::any_of(lines.begin(), lines.end(),
                     [](const std::string& line) { return PcbCodeColour(line).has_value(); });
}

// A second run with the same settings and the same mode writes the bytes
// the first wrote, in every layout and with auto's choice, plain and pcb;
// but for a pcb run in the counter layout over lines that begin with a
// code, whose heads it turns into no heads (as the DOS tool did).
TEST_P(CorpusRulesTest, ARunOverItsOwnOutputGivesTheSameBytes) {
  for (const fs::path& path : files_) {
    const bool codesFirst = BeginsWithPcbCode(ReadLines(path));
    for (const LayoutChoice layout :
         {LayoutChoice::Auto, LayoutChoice::Counter, LayoutChoice::Name, LayoutChoice::Column1}) {
      for (const bool pcb : {false, true}) {
        if (pcb && codesFirst && layout == LayoutChoice::Counter) continue;
        const RuleSet rules = test::MarkRules(pcb, layout);
        SCOPED_TRACE(path.filename().string() + " " + testing::PrintToString(static_cast<int>(layout)) +
                     (pcb ? " pcb" : ""));
        const std::string first = ConvertListInMemory(Contents(path), config_, rules);
        EXPECT_EQ(ConvertListInMemory(first, config_, rules), first);
        EXPECT_EQ(RoundTrip(ReadLinesOf(first)), ReadLinesOf(first));
      }
    }
  }
}

TEST_P(CorpusRulesTest, ColourRuleChangesOnlyLinesWithCodes) {
  const ColourSelections selections = MakeColourSelections(config_);
  std::size_t converted = 0;
  for (const fs::path& path : files_) {
    SCOPED_TRACE(path.filename().string());
    const Lines separated = RunSeparatorPass(ReadLines(path), config_, EntryLayout::Column1);
    Lines coloured;
    for (const std::string& line : separated) {
      coloured.push_back(ColourLineRule(line, selections));
      const std::string& out = coloured.back();
      bool holdsCode = false;
      for (std::size_t at = line.find('@'); at != std::string::npos; at = line.find('@', at + 1)) {
        holdsCode = holdsCode || PcbCodeColour(std::string_view(line).substr(at)).has_value();
      }
      if (!holdsCode) {
        EXPECT_EQ(out, line);
      } else {
        ++converted;
        EXPECT_LT(std::count(out.begin(), out.end(), '@'), std::count(line.begin(), line.end(), '@')) << line;
      }
    }
    EXPECT_EQ(RoundTrip(coloured), coloured);
  }
  // The screens are full of codes: the rule was exercised.
  if (std::string(GetParam().Name) == "PcbScreens") {
    EXPECT_GT(converted, 0u);
  }
}

}  // namespace
}  // namespace quill

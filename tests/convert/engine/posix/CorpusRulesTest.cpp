// Runs the reader and both line rules over real lists and PCBoard screens
// and checks what the rules promise: nothing lost beyond their own cuts,
// a rerun over their own output behaving as the marks say; and the entry
// heads of each layout in each list.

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
#include "support/FileContent.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::Lines;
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

std::string Contents(const fs::path& path) { return test_support::ReadFile(path); }

Lines ReadLinesOf(const std::string& bytes) {
  MemoryBlocks blocks(bytes);
  return test::ReadEveryLine(blocks);
}

Lines ReadLines(const fs::path& path) {
  const NamedFile file{FileDescriptor(::open(path.c_str(), O_RDONLY)), path};
  EXPECT_TRUE(file.Descriptor.IsOpen()) << path;
  return test::ReadEveryLine(file);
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

ConfigRecord CorpusSettings() {
  ConfigRecord config{};
  config.SetSeparatorCode("36");
  config.SetSeparatorText(std::string(40, '\xC4'));
  for (int n = 1; n <= ConfigRecord::PcbColours; ++n) config.AnsiMap(n) = static_cast<std::uint8_t>(n % 9);
  return config;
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

// A line whose head a pcb run changes: the counter and the name layouts
// look at its first bytes as they are, and the code there becomes an ANSI
// sequence.
bool BeginsWithPcbCode(const Lines& lines) {
  return std::any_of(lines.begin(), lines.end(),
                     [](const std::string& line) { return PcbCodeColour(line).has_value(); });
}

// A second run with the same settings and the same mode writes the bytes
// the first wrote, in every layout and with auto's choice, plain and pcb;
// but for a pcb run in the counter or the name layout over lines that
// begin with a code, whose heads it turns into no heads (as the DOS tool did).
TEST_P(CorpusRulesTest, ARunOverItsOwnOutputGivesTheSameBytes) {
  for (const fs::path& path : files_) {
    const bool codesFirst = BeginsWithPcbCode(ReadLines(path));
    for (const LayoutChoice layout :
         {LayoutChoice::Auto, LayoutChoice::Counter, LayoutChoice::Name, LayoutChoice::Column1}) {
      for (const bool pcb : {false, true}) {
        if (pcb && codesFirst && (layout == LayoutChoice::Counter || layout == LayoutChoice::Name)) continue;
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

// The eight lists, their entry heads counted by hand: every line that
// starts in column 1 with a name (a non-blank first byte) is a file of the
// list, but for unknown1's heading and its rule of dashes ("Files: 70" it
// says, and 70 it has); the column1 layout takes that heading for an entry
// too. Only gus_archive has its counters in columns 14 to 17. Lines after
// night_owl's Ctrl-Z are no part of the list.
struct ListHeads {
  const char* File;
  std::size_t CounterHeads;
  std::size_t NameHeads;
  std::size_t Column1Heads;
  EntryLayout AutoTakes;
  std::vector<std::string> Heads;     // that open an entry in the Name and Column1 layouts
  std::vector<std::string> NotHeads;  // headings and descriptions that must not
};

void PrintTo(const ListHeads& list, std::ostream* os) { *os << list.File; }

const ListHeads EightLists[] = {
    {"files_bbs-aminet_amiga_cdrom-walnut_creek.bbs",
     0,
     72,
     72,
     EntryLayout::Column1,
     {"4DBETA.LHA   4D-BBS Ser II Version 1.20D ", "EXORCIST.LHA /X-Utility "},
     {"", " Aminet Amiga CDROM, March 1994.  Walnut Creek CDROM.", " path: \\Aminet\\comm\\bbs ",
      " ----------------------------------------------------"}},
    {"files_bbs-aminet_cd_10-1996.bbs",
     0,
     22,
     22,
     EntryLayout::Column1,
     {"8n1.lha             27K Replaces serial.device.  V37.13",
      "AmigaFax1_42.lha   502K Fax package. 1.42 adds Class-2.0 support"},
     {}},
    {"files_bbs-cpm_cdrom-walnut_creek-1994.bbs",
     0,
     246,
     246,
     EntryLayout::Column1,
     {"AUTOBOOT.WS  ", "84KP256.LBR  256K RAM for the KayPro '84's"},
     {" CP/M CDROM, Sep. 1994.  Walnut Creek CDROM.", " Kaypro System Files", " path: \\kaypro"}},
    {"files_bbs-expanding_your_bbs-david_wolfe-1995.bbs",
     0,
     255,
     255,
     EntryLayout::Column1,
     {"1LINE14B.ZIP     55475  03-27-92  {THP}'s One Liners Door v1.4b (3-25-92) Door"},
     {std::string(34, ' ') + "DOOR.SYS required. Supports modem speeds over",
      std::string(34, ' ') + "BBSL21_1.ZIP and BBSL21_2.ZIP"}},
    {"files_bbs-gus_archive-toastednet_org.bbs",
     48,
     48,
     48,
     EntryLayout::Counter,
     {"ZONE66G.ZIP  [00] **ZONE 66**  Add-on Gravis Ultrasound", "XWINGUPD.ZIP [00] Xwing/Tie Fighter"},
     {" ", "\t\t  3.0 drivers that do not ship ", "\t\t  GUS Patch."}},
    {"files_bbs-night_owl_7-1992.bbs",
     0,
     104,
     104,
     EntryLayout::Column1,
     {"1WOLF3D.ZIP   [0]  Wolfenstein 3-D - Shareware demo version "},
     {std::string(31, ' ') + "| game.  Has 3-D \"fast\" game play, Soundblaster"}},
    {"files_bbs-project_gutenberg_cdrom-walnut_creek-1994.bbs",
     0,
     25,
     25,
     EntryLayout::Column1,
     {"00README.TXT Readme for Project Gutenberg ",
      "MOBY.ZIP     (ZIPPED) Moby Dick (From OBI), by Herman Mel       May 1991 "},
     {" Project Gutenberg Etexts, 1991", " path: \\etext91 "}},
    {"files_bbs-unknown1.bbs",
     0,
     70,
     71,
     EntryLayout::Column1,
     {"15_GOAT.ZIP   04/28/93 PCX Graphics of A Goat Ram", "FILES.BBS     11/14/18 11/05/18 10/27/18 10/27/18"},
     {std::string(79, '-'), " PCX Graphics of A Goat Ram "}},
};

class ListEntryHeads : public testing::TestWithParam<ListHeads> {};

INSTANTIATE_TEST_SUITE_P(EightLists, ListEntryHeads, testing::ValuesIn(EightLists),
                         [](const testing::TestParamInfo<ListHeads>& info) {
                           std::string name = info.param.File;
                           name = name.substr(name.find('-') + 1);
                           std::replace_if(
                               name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                           return name.substr(0, name.size() - 4);
                         });

TEST_P(ListEntryHeads, EachFileEntryGetsItsSeparatorAndNothingElseOpensAnEntry) {
  const ListHeads& list = GetParam();
  const fs::path path = fs::path(QUILL_SOURCE_DIR) / "tests/data/files_bbs" / list.File;
  const Lines lines = ReadLines(path);
  const ConfigRecord config = CorpusSettings();
  const std::string separatorLine = MakeSeparatorLine(config);
  const struct {
    LayoutChoice Choice;
    EntryLayout Layout;
    std::size_t Heads;
  } layouts[] = {{LayoutChoice::Counter, EntryLayout::Counter, list.CounterHeads},
                 {LayoutChoice::Name, EntryLayout::Name, list.NameHeads},
                 {LayoutChoice::Column1, EntryLayout::Column1, list.Column1Heads}};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(LayoutName(layout.Layout));
    SeparatorStream pass(config, layout.Choice);
    const std::string converted = test::StreamThrough(Contents(path), pass, 0);
    EXPECT_EQ(pass.Counts().Lines, lines.size());
    EXPECT_EQ(pass.Counts().EntryHeads, layout.Heads);
    EXPECT_EQ(pass.Counts().SeparatorsWritten, layout.Heads);
    const Lines out = ReadLinesOf(converted);
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (out[i] != separatorLine) continue;
      ASSERT_LT(i + 1, out.size());
      EXPECT_TRUE(IsEntryHead(out[i + 1], layout.Layout)) << out[i + 1];
    }
  }
  for (const std::string& line : list.Heads) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    EXPECT_TRUE(IsEntryHead(line, EntryLayout::Name)) << line;
    EXPECT_TRUE(IsEntryHead(line, EntryLayout::Column1)) << line;
  }
  for (const std::string& line : list.NotHeads) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    EXPECT_FALSE(IsEntryHead(line, EntryLayout::Name)) << line;
    EXPECT_FALSE(IsEntryHead(line, EntryLayout::Column1)) << line;
  }
}

// What a sysop gets without an option: the layout the list shows, and a
// separator right above every line that starts with a file's name (a
// letter or a digit in column 1, counted straight from the output).
TEST_P(ListEntryHeads, TheDefaultRunPutsASeparatorAboveEveryFileName) {
  const ListHeads& list = GetParam();
  const fs::path path = fs::path(QUILL_SOURCE_DIR) / "tests/data/files_bbs" / list.File;
  const ConfigRecord config = CorpusSettings();
  SeparatorStream pass(config, LayoutChoice::Auto);
  const Lines out = ReadLinesOf(test::StreamThrough(Contents(path), pass, 0));
  EXPECT_EQ(pass.Layout(), list.AutoTakes);
  std::size_t names = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i].empty() || !std::isalnum(static_cast<unsigned char>(out[i][0]))) continue;
    ++names;
    ASSERT_GT(i, 0u);
    EXPECT_EQ(out[i - 1], MakeSeparatorLine(config)) << out[i];
  }
  EXPECT_EQ(names, list.AutoTakes == EntryLayout::Counter ? list.CounterHeads : list.Column1Heads);
}

// A list spoiled by a run in a layout that finds no entry in it (every line
// marked as text) comes back from the way back as it was, its lines ended
// by CR LF, with what follows a Ctrl-Z.
TEST_P(ListEntryHeads, StripGivesASpoiledListBack) {
  const ListHeads& list = GetParam();
  if (list.CounterHeads > 0) GTEST_SKIP() << "the counter layout finds entries here";
  const fs::path path = fs::path(QUILL_SOURCE_DIR) / "tests/data/files_bbs" / list.File;
  const std::string original = Contents(path);
  const ConfigRecord config = CorpusSettings();
  const std::string spoiled = ConvertListInMemory(original, config, test::MarkRules(false, LayoutChoice::Counter));
  for (const std::string& line : ReadLinesOf(spoiled)) ASSERT_EQ(line.front(), '\x08');
  const std::size_t end = original.find('\x1A');
  const std::string tail = end == std::string::npos || end + 1 == original.size() ? "" : original.substr(end);
  EXPECT_EQ(ConvertListInMemory(spoiled, config, RuleSet{.Pass = ListPass::Strip}),
            test::DosText(ReadLines(path)) + tail);
}

}  // namespace
}  // namespace quill

// The eight real lists of tests/data, their entry heads in each layout
// counted by hand, the layout the default takes in each, and the way back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/engine/InMemoryConversion.h"
#include "convert/engine/RuleRunner.h"
#include "convert/engine/SeparatorStream.h"
#include "convert/engine/posix/CorpusFiles.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::Contents;
using test::CorpusSettings;
using test::Lines;
using test::ReadLines;
using test::ReadLinesOf;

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

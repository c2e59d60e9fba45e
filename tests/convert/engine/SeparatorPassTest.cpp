#include "convert/engine/SeparatorPass.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/engine/RuleRunner.h"
#include "convert/engine/SeparatorStream.h"
#include "support/Concat.h"

namespace quill {

void PrintTo(const SeparatorCounts& c, std::ostream* os) {
  *os << c.Lines << " lines, " << c.TextLines << " text, " << c.EntryHeads << " heads, " << c.ContinuationLines
      << " continuation, " << c.SeparatorsWritten << " separators, " << c.OldSeparatorsRemoved << " removed, "
      << c.SeparatorsAboveHeads << " above heads";
}

namespace {

using namespace std::string_literals;
using test::Lines;
using test::RunSeparatorPass;
using test_support::Concat;

ConfigRecord Settings(std::string_view code, std::string_view text) {
  ConfigRecord config{};
  config.SetSeparatorCode(code);
  config.SetSeparatorText(text);
  return config;
}

const ConfigRecord Cyan = Settings("36", "-=-=-");
// The separator is ESC, "[", the code, ";1m" and the text. It is spelled out here instead of being
// taken from MakeSeparatorLine, so the tests don't check that function against itself.
const std::string S = "\x1B[36;1m-=-=-";

// An entry head: the name in columns 1-13, "[00]" in 14-17, the
// description from column 18 on.
std::string Head(std::string_view name, std::string_view description) {
  std::string line(name);
  // Padding puts the "[" into column 14 whatever the name's length: "FOO.ZIP" gets six spaces. A
  // name longer than 13 characters would be cut.
  line.resize(13, ' ');
  return line + "[00]" + std::string(description);
}
// The byte 0x08 in front marks a line as text outside an entry; the line's own bytes, indentation
// included, follow unchanged.
std::string T(std::string_view line) { return Concat({"\x08", line}); }
// These two bytes mark a continuation inside an entry. The argument is what remains after the rule
// has dropped the indentation.
std::string C(std::string_view kept) { return Concat({"+\xFF", kept}); }
// A description line indented to column 35, as lists lay them out.
std::string Indented(std::string_view text) { return std::string(34, ' ') + std::string(text); }

const std::string H1 = Head("FOO.ZIP", " Foo game");   // column 19 is "F": no entry mark
const std::string H2 = Head("BAR.ZIP", "  Bar tool");  // column 19 is a space
const std::string H2Marked = "BAR.ZIP      [00] \xFF Bar tool";
const std::string BoxTop = "\xDA\xC4\xC4 Games \xC4\xC4\xBF";
const std::string Box = "\xB3 Games \xB3";
const std::string Yellow = "\x1B[1;33m*** NEW UPLOADS ***";

struct RuleCase {
  const char* Name;
  Lines Input;
  Lines Expected;
};

// Prints the case name in failures, as the line lists would be long and full of control bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.Name; }

class SeparatorRuleTable : public testing::TestWithParam<RuleCase> {};

// The counter layout, as the DOS tool read lists.
TEST_P(SeparatorRuleTable, ProducesTheMarkedLines) {
  const RuleCase& c = GetParam();
  // RunSeparatorPass starts with a new state on each call, so every case begins outside an entry
  // with no line before it.
  EXPECT_EQ(RunSeparatorPass(c.Input, Cyan), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SeparatorRuleTable,
    testing::Values(
        RuleCase{"FirstLineEntryHead", {H1}, {S, H1}}, RuleCase{"EntryMarkWhereColumn19IsASpace", {H2}, {S, H2Marked}},
        RuleCase{"TextBeforeTheFirstEntry", {"Welcome", "", H1}, {T("Welcome"), T(""), S, H1}},
        // Right after a heading or a text line too, where the DOS tool wrote none.
        RuleCase{"HeadRightAfterAMarkedTextLine", {T("Games"), H1}, {T("Games"), S, H1}},
        RuleCase{"LeadingBracketIsText", {"[Games]"}, {T("[Games]")}},
        // A "[" as second character is the list's own text, outside an entry and inside.
        RuleCase{"BracketHeadingIsText", {" [ Games ]", "-[ NEW ]-"}, {T(" [ Games ]"), T("-[ NEW ]-")}},
        RuleCase{"BracketHeadingInsideAnEntry",
                 {H1, " [ Games ]", "-[ NEW ]-"},
                 {S, H1, C("[ Games ]"), C("-[ NEW ]-")}},
        RuleCase{"AnsiHeadingIsText", {Yellow, H1}, {T(Yellow), S, H1}},
        RuleCase{"AnsiHeadingInsideAnEntry", {H1, Yellow}, {S, H1, C(Yellow)}},
        // The old separator of an earlier run goes, and a fresh one takes its place.
        RuleCase{"OldSeparatorAboveAnEntry", {"\x1B[33;1mold", H1}, {S, H1}},
        RuleCase{"OldSeparatorAfterTextMark", {T("Hello"), "\x1B[36;1mold", H1}, {T("Hello"), S, H1}},
        // Two in a row: only the one right above the entry is its separator.
        RuleCase{"TwoSeparatorShapesAboveAnEntry", {"\x1B[32;1ma", "\x1B[36;1mb", H1}, {T("\x1B[32;1ma"), S, H1}},
        RuleCase{"BracketLineBeforeAHeadLeavesItsSeparator", {" [ Games ]", H1}, {T(" [ Games ]"), S, H1}},
        RuleCase{"Continuation", {H1, Indented("Second line")}, {S, H1, C("Second line")}},
        RuleCase{"EmptyLineInsideEntry", {H1, ""}, {S, H1, C("")}},
        RuleCase{"ShortHeadingInsideEntryKeepsItsText", {H1, "Utilities"}, {S, H1, C("Utilities")}},
        // The mark replaces the indentation, whatever it is made of, and never text.
        RuleCase{"TabIndentedDescription", {H1, "\t\t  musical sound track"}, {S, H1, C("musical sound track")}},
        RuleCase{"PipeColumnKeepsItsBar", {H1, std::string(31, ' ') + "| text"}, {S, H1, C("| text")}},
        RuleCase{"ShortIndentedLine", {H1, "   GUS Patch."}, {S, H1, C("GUS Patch.")}},
        RuleCase{"TextWithinTheIndentationWidth", {H1, std::string(33, ' ') + "ab"}, {S, H1, C("ab")}},
        RuleCase{"BlankLineInsideEntry", {H1, " \t "}, {S, H1, C("")}},
        RuleCase{"MoreThan34BlanksKeepTheRest", {H1, std::string(40, ' ') + "x"}, {S, H1, C("      x")}},
        RuleCase{"TabsAmong34BlanksAreDropped", {H1, std::string(30, ' ') + "\t\t\t\tx"}, {S, H1, C("x")}},
        RuleCase{"PlusLineInsideEntryKept", {H1, "+ extra"}, {S, H1, "+ extra"}},
        RuleCase{"PlusLineOutsideEntryIsText", {"+ extra"}, {T("+ extra")}},
        RuleCase{"ContinuationAlreadyMarked", {H1, C("again")}, {S, H1, C("again")}},
        RuleCase{"BoxCornerEndsTheEntry", {H1, BoxTop, Box, H1}, {S, H1, T(BoxTop), T(Box), S, H1}},
        RuleCase{"HeadAfterHeadGetsItsOwnSeparator", {H1, H2}, {S, H1, S, H2Marked}},
        RuleCase{"HeadBeginningWithBoxCornerOpensNothing",
                 {Concat({"\xDA", H1.substr(1)}), Indented("x")},
                 {T(Concat({"\xDA", H1.substr(1)})), T(Indented("x"))}},
        RuleCase{"HeadBeginningWithTextMarkEndsTheEntry",
                 {H1, T(H1.substr(1)), Indented("x")},
                 {S, H1, T(H1.substr(1)), T(Indented("x"))}},
        // A head that begins with "+" stays in its entry as it is: no separator, no mark.
        RuleCase{"HeadBeginningWithPlusOpensNoEntry",
                 {H1, Concat({"+", H2.substr(1)}), Indented("x")},
                 {S, H1, Concat({"+", H2.substr(1)}), C("x")}},
        // "]" at 17 and a space at 19 without "[" at 14: not a head, and no entry mark.
        RuleCase{"ClosingBracketOutsideAnEntry", {"Price list      ]  cheap"}, {T("Price list      ]  cheap")}},
        RuleCase{"ClosingBracketInsideAnEntry",
                 {H1, "Price list      ]  cheap"},
                 {S, H1, C("Price list      ]  cheap")}},
        // The entry mark goes only where a line opens an entry; marked lines keep their bytes.
        RuleCase{"MarkedTextLineWithBracketAt17KeepsItsBytes",
                 {"\x08Price list     ]  cheap", H1},
                 {"\x08Price list     ]  cheap", S, H1}},
        RuleCase{"MarkedContinuationWithBracketAt17KeepsItsBytes",
                 {H1, "+\xFFPrice list    ]  cheap"},
                 {S, H1, "+\xFFPrice list    ]  cheap"}},
        RuleCase{"MarkedHeadKeepsItsMark", {H2Marked}, {S, H2Marked}}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.Name); });

// Every shape, and near ones, above an entry, above text, at the end of the
// list and inside an entry: only a separator's shape right above an entry
// is dropped.
TEST(SeparatorPassTest, OldSeparatorShapesGoOnlyRightAboveAnEntry) {
  const ConfigRecord ownCode = Settings("91", "-=-=-");
  const std::string fresh = "\x1B[91;1m-=-=-";
  const struct {
    std::string Line;
    bool Shape;
  } cases[] = {
      {"\x1B[;1m", true},
      {"\x1B[;1m-=-=- old", true},
      {"\x1B[30;1m", true},
      {"\x1B[37;1m\xC4\xC4\xC4", true},
      {"\x1B[91;1mown code", true},
      {"\x1B[33;1m" + std::string(248, 'x'), true},   // 255 bytes
      {"\x1B[33;1m" + std::string(249, 'x'), false},  // 256
      {"\x1B[38;1mx", false},                         // no ANSI colour
      {"\x1B[3;1mx", false},
      {"\x1B[333;1mx", false},
      {"\x1B[92;1mx", false},
      {"\x1B[0;1m*** NEW FILES ***", false},
      {"\x1B[40;1m\xC9\xCD\xCD\xCD\xBB", false},
      {"\x1B[1;33mx", false},
      {"\x1B[36;1", false},
      {"\x1B[36m;1m", false},
      {"x[36;1mx", false},
      {"\x1B;1mx", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Line));
    EXPECT_EQ(IsSeparatorShaped(c.Line, "91"), c.Shape);
    const Lines aboveEntry = c.Shape ? Lines{fresh, H1} : Lines{T(c.Line), fresh, H1};
    EXPECT_EQ(RunSeparatorPass({c.Line, H1}, ownCode), aboveEntry);
    EXPECT_EQ(RunSeparatorPass({c.Line, "text"}, ownCode), (Lines{T(c.Line), T("text")}));
    EXPECT_EQ(RunSeparatorPass({c.Line}, ownCode), (Lines{T(c.Line)}));
    EXPECT_EQ(RunSeparatorPass({H1, c.Line, Indented("x")}, ownCode), (Lines{fresh, H1, C(c.Line), C("x")}));
  }
}

// A file name coloured as a separator is one, right above another entry;
// elsewhere it opens its own entry.
TEST(SeparatorPassTest, ColouredNameOfASeparatorsShape) {
  const std::string coloured = "\x1B[33;1mFOO.ZIP  Foo game";
  const SeparatorRules column1 = MakeSeparatorRules(Cyan, EntryLayout::Column1, false);
  EXPECT_TRUE(OpensEntry(coloured, column1));
  EXPECT_EQ(RunSeparatorPass({coloured, "BAR.ZIP  Bar"}, Cyan, EntryLayout::Column1), (Lines{S, "BAR.ZIP  Bar"}));
  const Lines alone = RunSeparatorPass({coloured, "  description"}, Cyan, EntryLayout::Column1);
  EXPECT_EQ(alone, (Lines{S, coloured, C("description")}));
  EXPECT_EQ(RunSeparatorPass(alone, Cyan, EntryLayout::Column1), alone);
}

// The separator line is never an entry, even where its text would make
// one: a coloured name above it keeps its entry on every later run.
TEST(SeparatorPassTest, SeparatorLineWhoseTextLooksLikeAnEntryOpensNone) {
  const ConfigRecord words = Settings("36", "NEW FILES");
  const std::string separator = "\x1B[36;1mNEW FILES";
  const SeparatorRules rules = MakeSeparatorRules(words, EntryLayout::Column1, false);
  EXPECT_TRUE(IsColumn1Head(separator));
  EXPECT_FALSE(OpensEntry(separator, rules));
  const Lines list = {"\x1B[33;1mFOO.ZIP  Foo", "\x1B[32;1m----", "BAR.ZIP  Bar"};
  const Lines first = RunSeparatorPass(list, words, EntryLayout::Column1);
  EXPECT_EQ(first, (Lines{separator, list[0], separator, list[2]}));
  EXPECT_EQ(RunSeparatorPass(first, words, EntryLayout::Column1), first);
}

std::string Numbered(std::size_t length) {
  std::string line;
  // Neighbouring letters differ, so a lost, doubled or moved byte shows up in the comparison.
  // Letters alone also contain nothing the rule could take for a mark, a bracket or a blank.
  for (std::size_t i = 0; i < length; ++i) line += static_cast<char>('A' + i % 26);
  return line;
}

// Long descriptions keep every character: in one piece and in pieces of
// any size, so the stream decides the same from a line's first bytes.
TEST(SeparatorPassTest, LongEntryHeadAndContinuationKeepEveryCharacter) {
  const std::string head = Head("LONG.ZIP", "  ") + Numbered(300 - 19);
  const std::string indented = std::string(34, ' ') + Numbered(300 - 34);
  const std::string tabbed = "\t\t  " + Numbered(300);
  ASSERT_EQ(head.size(), 300u);
  const Lines expected = {S, head.substr(0, 18) + "\xFF" + head.substr(18), C(indented.substr(34)),
                          C(tabbed.substr(4))};
  EXPECT_EQ(RunSeparatorPass({head, indented, tabbed}, Cyan), expected);
  EXPECT_EQ(expected[1].size(), 301u);
  const std::string list = test::DosText({head, indented, tabbed});
  for (std::size_t blockSize = 1; blockSize <= 310; blockSize += blockSize < 20 ? 1 : 13) {
    SeparatorStream pass(Cyan, LayoutChoice::Counter);
    EXPECT_EQ(test::StreamThrough(list, pass, blockSize), test::DosText(expected)) << "blocks of " << blockSize;
  }
}

TEST(SeparatorPassTest, LongLinesComeWhole) {
  const std::string text255 = Numbered(255);
  const std::string text1000 = Numbered(1000);
  // Column 19 is the "x", so no mark is added and the head must come out exactly as it went in.
  const std::string unmarkedHead = Head("BIG.ZIP", " x") + Numbered(400);
  EXPECT_EQ(RunSeparatorPass({text255, text1000}, Cyan), (Lines{T(text255), T(text1000)}));
  // The text mark takes the line from 255 to 256 bytes, just past what a one-byte length could
  // hold.
  EXPECT_EQ(RunSeparatorPass({text255}, Cyan)[0].size(), 256u);
  EXPECT_EQ(RunSeparatorPass({unmarkedHead}, Cyan), (Lines{S, unmarkedHead}));
  EXPECT_EQ(RunSeparatorPass({H1, text1000}, Cyan), (Lines{S, H1, C(text1000)}));
}

TEST(SeparatorPassTest, NoLineComesOutEmpty) {
  for (const EntryLayout layout : {EntryLayout::Counter, EntryLayout::Name, EntryLayout::Column1}) {
    for (const Lines& input : {Lines{""}, Lines{H1, ""}, Lines{H1, BoxTop, ""}}) {
      for (const std::string& line : RunSeparatorPass(input, Cyan, layout)) EXPECT_FALSE(line.empty());
    }
  }
}

TEST(SeparatorPassTest, SeparatorLineFromTheSettings) {
  // Without a code and text the fixed bytes still remain, and they have the shape of a separator
  // line.
  EXPECT_EQ(MakeSeparatorLine(ConfigRecord{}), "\x1B[;1m");
  EXPECT_EQ(MakeSeparatorLine(Settings("33", "\xCD\xCD x \xCD\xCD")), "\x1B[33;1m\xCD\xCD x \xCD\xCD");
  const std::string full(ConfigRecord::SeparatorTextCapacity, '\xC4');
  EXPECT_EQ(MakeSeparatorLine(Settings("37", full)), "\x1B[37;1m" + full);
  // The part in front of the text has 7 bytes with a two-byte code, which leaves 72 for the full
  // text.
  EXPECT_EQ(MakeSeparatorLine(Settings("37", full)).size(), 79u);
  ConfigRecord overlong = Settings("37", full);
  overlong.SeparatorTextLength = 200;  // a record from elsewhere
  // The length byte claims more than the field can hold, so the result has to stop at the capacity
  // instead of reading on behind it.
  EXPECT_EQ(MakeSeparatorLine(overlong).size(), 79u);
}

TEST(SeparatorPassTest, SeparatorLineLeavesOutLineAndFileEnds) {
  // CR, LF and 0x1A are left out of both code and text, as a line end inside the separator would
  // break it into two lines. The literal is split because the "d" would otherwise belong to the
  // hex escape.
  EXPECT_EQ(MakeSeparatorLine(Settings("3\r",
                                       "a\rb\nc\x1A"
                                       "d\r\n")),
            "\x1B[3;1mabcd");
  // Both bytes of this code are dropped, which leaves the form with no code. Other control bytes
  // stay, and the s suffix keeps the leading NUL from ending the text.
  EXPECT_EQ(MakeSeparatorLine(Settings("\x1A\n", "\x00\x08\xFF"s)), "\x1B[;1m\x00\x08\xFF"s);
}

// Whatever the settings, the line a run writes is known for a separator
// by the next run with the same settings.
TEST(SeparatorPassTest, EverySeparatorLineIsKnownByItsOwnSettings) {
  for (int first = 0; first < 256; ++first) {
    const std::string one(1, static_cast<char>(first));
    const ConfigRecord oneByte = Settings(one, "-");
    EXPECT_TRUE(IsSeparatorShaped(MakeSeparatorLine(oneByte), MakeSeparatorCode(oneByte))) << first;
    for (int second = 0; second < 256; ++second) {
      const ConfigRecord config = Settings(one + static_cast<char>(second), "");
      ASSERT_TRUE(IsSeparatorShaped(MakeSeparatorLine(config), MakeSeparatorCode(config))) << first << " " << second;
    }
  }
}

// A list in the layout most boards have: a heading block, then file names
// in column 1, their descriptions indented below them; a name without an
// extension among them.
const Lines NameList = {" Games for DOS",  "-----------", "ARCADE.ZIP  Arcade game",      "  of the year",
                        "BOARD.LHA",       "README",      "WORDS.TXT    [01]  Word list", "\xDA\xC4 Tools",
                        "TOOL.ZIP  A tool"};

TEST(SeparatorPassTest, EachLayoutOpensItsEntriesAndARerunChangesNothing) {
  const struct {
    EntryLayout Layout;
    Lines Expected;
  } cases[] = {
      {EntryLayout::Name,
       {T(NameList[0]), T(NameList[1]), S, NameList[2], C("of the year"), S, NameList[4], C("README"), S, NameList[6],
        T(NameList[7]), S, NameList[8]}},
      {EntryLayout::Column1,
       {T(NameList[0]), T(NameList[1]), S, NameList[2], C("of the year"), S, NameList[4], S, NameList[5], S,
        NameList[6], T(NameList[7]), S, NameList[8]}},
      // The counter layout sees one entry, and marks it.
      {EntryLayout::Counter,
       {T(NameList[0]), T(NameList[1]), T(NameList[2]), T(NameList[3]), T(NameList[4]), T(NameList[5]), S,
        "WORDS.TXT    [01] \xFF Word list", T(NameList[7]), T(NameList[8])}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(LayoutName(c.Layout));
    const Lines first = RunSeparatorPass(NameList, Cyan, c.Layout);
    EXPECT_EQ(first, c.Expected);
    EXPECT_EQ(RunSeparatorPass(first, Cyan, c.Layout), first);
  }
}

// The rules decide from up to 256 bytes: names of any length, cut
// anywhere, give what whole lines give.
TEST(SeparatorPassTest, LayoutsInPiecesDecideAsOnWholeLines) {
  Lines lines = NameList;
  for (const std::size_t length : {254u, 255u, 256u, 300u}) {
    const std::string name = std::string(length - 4, 'n') + ".lha";
    lines.insert(lines.end(), {name, name + " " + Numbered(40), "  " + Numbered(300), name + "\x01",
                               "\x1B[33;1m" + std::string(length - 7, 'c'), "NEXT.ZIP"});
  }
  const std::string list = test::DosText(lines);
  const std::pair<EntryLayout, LayoutChoice> layouts[] = {{EntryLayout::Counter, LayoutChoice::Counter},
                                                          {EntryLayout::Name, LayoutChoice::Name},
                                                          {EntryLayout::Column1, LayoutChoice::Column1}};
  for (const auto& [layout, choice] : layouts) {
    const std::string expected = test::DosText(RunSeparatorPass(lines, Cyan, layout));
    for (std::size_t blockSize = 1; blockSize <= 300; blockSize += blockSize < 20 ? 1 : 17) {
      SeparatorStream pass(Cyan, choice);
      EXPECT_EQ(test::StreamThrough(list, pass, blockSize), expected)
          << LayoutName(layout) << " in blocks of " << blockSize;
    }
  }
}

// A list laid out as boards keep them: a box heading, entries with
// descriptions, a second heading directly followed by an entry.
const Lines List = {BoxTop, Box, "\xC0\xC4\xC4\xC4\xD9", H1, Indented("Second line"), H2, "", H1, "\xDA Utilities", H2};

TEST(SeparatorPassTest, EveryEntryKeepsItsSeparatorOnEveryRun) {
  const Lines first = RunSeparatorPass(List, Cyan);
  const Lines expected = {T(List[0]), T(List[1]), T(List[2]), S,          H1, C("Second line"), S, H2Marked,
                          C(""),      S,          H1,         T(List[8]), S,  H2Marked};
  ASSERT_EQ(first, expected);
  EXPECT_EQ(RunSeparatorPass(first, Cyan), first);
}

// The pass counts what it does, the same however the lines come.
TEST(SeparatorPassTest, StreamCountsWhatItDoes) {
  const std::string firstRun = test::DosText(RunSeparatorPass(List, Cyan));
  const struct {
    std::string Bytes;
    SeparatorCounts Expected;
  } runs[] = {
      {test::DosText(List), {10, 4, 4, 2, 4, 0, 0}},
      {firstRun, {14, 4, 4, 2, 4, 4, 4}},
  };
  for (const auto& run : runs) {
    for (const std::size_t blockSize : {1u, 7u, 0u}) {
      SeparatorStream pass(Cyan, LayoutChoice::Counter);
      test::StreamThrough(run.Bytes, pass, blockSize);
      EXPECT_EQ(pass.Counts(), run.Expected) << "blocks of " << blockSize;
    }
  }
}

TEST(SeparatorPassTest, NewSettingsReplaceTheSeparators) {
  const ConfigRecord yellow = Settings("33", "*** new ***");
  const std::string newSeparator = "\x1B[33;1m*** new ***";
  Lines expected = RunSeparatorPass(List, Cyan);
  for (std::string& line : expected) {
    if (line == S) line = newSeparator;
  }
  EXPECT_EQ(RunSeparatorPass(RunSeparatorPass(List, Cyan), yellow), expected);
}

// The way back: each mark out again, old separators above entries
// dropped, anything else as it is.
TEST(SeparatorPassTest, StripTakesEachMarkOut) {
  const Lines marked = {T("Welcome"),     T(""),          S,          H2Marked,
                        C("Second line"), C(""),          "+ extra",  "\x1B[36;1m-=-=-",
                        "Text",           T("\x08twice"), "\x1B[;1m", H1};
  const Lines expected = {"Welcome", "",          H2, Indented("Second line"), "", "+ extra", "\x1B[36;1m-=-=-",
                          "Text",    "\x08twice", H1};
  EXPECT_EQ(RunSeparatorPass(marked, Cyan, EntryLayout::Counter, SeparatorWork::Strip), expected);
}

}  // namespace
}  // namespace quill

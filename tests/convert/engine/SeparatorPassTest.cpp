/*
 * Checks the separator rule, which marks each line of a file list as text, entry head or
 * continuation and puts a separator line before entries. Most tests hand lines to RunSeparatorPass
 * and compare what it produces, while the stream tests send the same bytes through SeparatorStream
 * in blocks of many sizes. The rule decides from the line itself and from state kept from the line
 * before, so the order of the input matters. Several tests feed a pass its own output, because a
 * list may be converted again and must settle instead of gathering marks and separators.
 */
#include "convert/engine/SeparatorPass.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/engine/RuleRunner.h"
#include "support/Concat.h"

namespace quill {

// This stands outside the unnamed namespace because GoogleTest looks it up in the namespace of
// SeparatorCounts; inside, the lookup would miss it.
void PrintTo(const SeparatorCounts& c, std::ostream* os) {
  *os << c.Lines << " lines, " << c.TextLines << " text, " << c.EntryHeads << " heads, " << c.ContinuationLines
      << " continuation, " << c.SeparatorsWritten << " separators, " << c.OldSeparatorsRemoved << " removed";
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
// The 0xFF goes in between columns 18 and 19, so the head grows by one byte. Column 19 then holds
// the mark and no longer a space, which keeps a second run from adding another.
const std::string H2Marked = "BAR.ZIP      [00] \xFF Bar tool";
const std::string BoxTop = "\xDA\xC4\xC4 Games \xC4\xC4\xBF";
const std::string Box = "\xB3 Games \xB3";
const std::string Yellow = "\x1B[1;33m*** NEW UPLOADS ***";  // ";" is byte 4, but "33m" is no ";1m"

struct RuleCase {
  const char* Name;
  Lines Input;
  Lines Expected;
};

// Prints the case name in failures, as the line lists would be long and full of control bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.Name; }

class SeparatorRuleTable : public testing::TestWithParam<RuleCase> {};

TEST_P(SeparatorRuleTable, ProducesTheMarkedLines) {
  const RuleCase& c = GetParam();
  // RunSeparatorPass starts with a new state on each call, so every case begins outside an entry
  // with no line before it.
  EXPECT_EQ(RunSeparatorPass(c.Input, Cyan), c.Expected);
}

// A separator is due before a head, or in place of an old separator, unless the line before, as
// read, begins with 0x08 or is itself a separator. So "Hello", an old separator and H1 give one
// new separator, while a marked "Hello" gives none. In continuations up to 34 leading blanks are
// dropped, a tab counting as one: 40 spaces leave 6, and 30 spaces with 4 tabs leave none.
// Dropping stops at the first other character, so the bar after 31 spaces survives.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeparatorRuleTable,
    testing::Values(
        RuleCase{"FirstLineEntryHead", {H1}, {S, H1}}, RuleCase{"EntryMarkWhereColumn19IsASpace", {H2}, {S, H2Marked}},
        RuleCase{"TextBeforeTheFirstEntry", {"Welcome", "", H1}, {T("Welcome"), T(""), S, H1}},
        RuleCase{"LeadingBracketIsText", {"[Games]"}, {T("[Games]")}},
        // A "[" as second character is the list's own text, outside an entry and inside.
        RuleCase{"BracketHeadingIsText", {" [ Games ]", "-[ NEW ]-"}, {T(" [ Games ]"), T("-[ NEW ]-")}},
        RuleCase{"BracketHeadingInsideAnEntry",
                 {H1, " [ Games ]", "-[ NEW ]-"},
                 {S, H1, C("[ Games ]"), C("-[ NEW ]-")}},
        RuleCase{"AnsiHeadingIsText", {Yellow, H1}, {T(Yellow), S, H1}},
        RuleCase{"AnsiHeadingInsideAnEntry", {H1, Yellow}, {S, H1, C(Yellow)}},
        // What only looks like a separator: a code of three bytes, a cut shape, no ESC, no "[".
        RuleCase{"NearSeparatorsAreText",
                 {"\x1B[333;1mx", "\x1B[36;1", "x[36;1mx", "\x1B;1mx", "\x1B[", "\x1B[3", "\x1B[;1"},
                 {T("\x1B[333;1mx"), T("\x1B[36;1"), T("x[36;1mx"), T("\x1B;1mx"), T("\x1B["), T("\x1B[3"),
                  T("\x1B[;1")}},
        // Every separator line, whatever its code: replaced where the line before qualifies.
        RuleCase{"OldSeparatorOfTwoByteCode", {"\x1B[33;1mold", H1}, {S, H1}},
        RuleCase{"OldSeparatorOfOneByteCode", {"\x1B[3;1m", H1}, {S, H1}},
        RuleCase{"OldSeparatorOfNoCode", {"\x1B[;1m-=-", H1}, {S, H1}},
        RuleCase{"SysopsOwnLineOfTheShapeIsTakenAsOne", {"\x1B[33;1mtext"}, {S}},
        RuleCase{"OldSeparatorAfterPlainText", {"Hello", "\x1B[36;1mold", H1}, {T("Hello"), S, H1}},
        RuleCase{"OldSeparatorAfterTextMark", {T("Hello"), "\x1B[36;1mold", H1}, {T("Hello"), H1}},
        RuleCase{"OldSeparatorAfterOldSeparator", {"\x1B[1;1m", "\x1B[22;1m", "c"}, {S, T("c")}},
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
        // "]" at 17 and a space at 19 without "[" at 14: not a head.
        RuleCase{"ClosingBracketOutsideAnEntry", {"Price list      ]  cheap"}, {T("Price list      ]  cheap")}},
        RuleCase{"ClosingBracketInsideAnEntry",
                 {H1, "Price list      ]  cheap"},
                 {S, H1, C("Price list      ]  cheap")}}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.Name); });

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
  // Name field, counter and two spaces make 19 bytes, and 131 letters fill up to 150. The second
  // space is column 19, so this head gets the 0xFF mark and comes out with 151.
  const std::string head = Head("LONG.ZIP", "  ") + Numbered(150 - 19);
  const std::string indented = std::string(34, ' ') + Numbered(150 - 34);
  // Here the four blanks are the whole indentation, and the 150 letters behind them must all
  // survive.
  const std::string tabbed = "\t\t  " + Numbered(150);
  ASSERT_EQ(head.size(), 150u);
  const Lines expected = {S, head.substr(0, 18) + "\xFF" + head.substr(18), C(indented.substr(34)),
                          C(tabbed.substr(4))};
  EXPECT_EQ(RunSeparatorPass({head, indented, tabbed}, Cyan), expected);
  EXPECT_EQ(expected[1].size(), 151u);
  const std::string list = test::DosText({head, indented, tabbed});
  // The largest blocks exceed the longest line with its line end, 156 bytes, and the small ones
  // cut the lines at many places, including inside the indentation, the counter and the CR LF.
  for (std::size_t blockSize = 1; blockSize <= 160; ++blockSize) {
    // The stream carries its state from line to line, so each block size needs a new one to start
    // outside an entry.
    SeparatorStream pass(Cyan);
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
  // The empty line is tried outside an entry, inside one, and after a box corner has ended one.
  // The mark alone keeps it from being empty: 0x08 in the first and last case, "+" and 0xFF in the
  // second.
  for (const Lines& input : {Lines{""}, Lines{H1, ""}, Lines{H1, BoxTop, ""}}) {
    for (const std::string& line : RunSeparatorPass(input, Cyan)) EXPECT_FALSE(line.empty());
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

// Ties the maker of separators to their recogniser: a line the recogniser missed would be marked
// as text in the next run and stay in the list. The loops try each code of one and two bytes,
// including those that become shorter because CR, LF or 0x1A is left out.
TEST(SeparatorPassTest, EverySeparatorLineOfAnyCodeIsKnownAsOld) {
  EXPECT_TRUE(IsOldSeparatorLine(MakeSeparatorLine(ConfigRecord{})));
  for (int first = 0; first < 256; ++first) {
    const std::string one(1, static_cast<char>(first));
    EXPECT_TRUE(IsOldSeparatorLine(MakeSeparatorLine(Settings(one, "-")))) << first;
    for (int second = 0; second < 256; ++second) {
      const std::string code = one + static_cast<char>(second);
      // ASSERT stops at the first miss, since a broken shape could otherwise report 65536
      // failures.
      ASSERT_TRUE(IsOldSeparatorLine(MakeSeparatorLine(Settings(code, "")))) << first << " " << second;
    }
  }
}

// One line with the answer expected under each layout; the two are independent, as a file name in
// column 1 doesn't need a counter.
struct HeadCase {
  const char* Line;
  bool Counter;
  bool Name;
};

TEST(SeparatorPassTest, EntryHeadOfEachLayout) {
  // 251 letters and ".lha" make 255 characters, the longest name accepted; one letter more and the
  // line is no head.
  const std::string longName = std::string(251, 'a') + ".lha";
  const std::string tooLong = std::string(252, 'a') + ".lha";
  ASSERT_EQ(longName.size(), MaxFileNameLength);
  EXPECT_TRUE(IsEntryHead(longName, EntryLayout::Name));
  EXPECT_TRUE(IsEntryHead(longName + " x", EntryLayout::Name));
  EXPECT_FALSE(IsEntryHead(tooLong, EntryLayout::Name));
  // In the Name layout a name starts in column 1, contains a dot but neither begins nor ends with
  // one, and is followed by a space, a tab or the line's end. "e.g. this" fails because its first
  // word ends in a dot. The Counter layout goes by fixed columns: the "[0]" after "1WOLF3D.ZIP"
  // starts in column 15 instead of 14, so only the Name layout takes that line as a head.
  const HeadCase cases[] = {
      {"FOO.ZIP      [00] Foo game", true, true},
      {"FOO.ZIP  Foo game", false, true},
      {"FOO.ZIP", false, true},  // the name alone
      {"AUTOBOOT.WS  ", false, true},
      {"A.B\tdesc", false, true},
      {"AmigaFax1_42.lha   502K Fax package", false, true},
      {"foo.tar.gz x", false, true},
      {"gcc-c++.lha", false, true},
      {"+ extra.", false, false},
      {"e.g., this", false, false},
      {"MY_(1)~$.{A}-@ x", false, true},
      {"CAF\x82.TXT caf\xC3\xA9", false, true},  // CP437's accented letters
      {"1WOLF3D.ZIP   [0]  Wolfenstein", false, true},
      {" FOO.ZIP  indented", false, false},
      {"\tFOO.ZIP", false, false},
      {"README  no dot", false, false},
      {"Files:   70", false, false},
      {"path:\\x.y", false, false},
      {".profile x", false, false},
      {"e.g. this", false, false},
      {"FOO.  x", false, false},
      {"FOO.ZIP,x", false, false},
      {"FOO.ZIP:", false, false},
      {"FOO.ZIP\xFFx", false, false},
      {"FOO.ZIP[00] x", false, false},
      {"-------------------", false, false},
      {"Windows              Clip Art             Files:   70", false, false},
      {"\x08"
       "FOO.ZIP  marked as text",
       false, false},
      {"+\xFF"
       "FOO.ZIP  marked as continuation",
       false, false},
      {"\x1B[36;1mFOO.ZIP x", false, false},
      {"", false, false},
  };
  for (const HeadCase& c : cases) {
    EXPECT_EQ(IsEntryHead(c.Line, EntryLayout::Counter), c.Counter) << c.Line;
    EXPECT_EQ(IsEntryHead(c.Line, EntryLayout::Name), c.Name) << c.Line;
  }
}

// A list in the layout most boards have: a heading block, then file names
// in column 1, their descriptions indented below them.
const Lines NameList = {" Games for DOS", "-----------",     "ARCADE.ZIP  Arcade game",
                        "  of the year",  "BOARD.LHA",       "WORDS.TXT    [01]  Word list",
                        "\xDA\xC4 Tools", "TOOL.ZIP  A tool"};
const std::string WordsMarked = "WORDS.TXT    [01] \xFF Word list";

Lines RunNamePass(const Lines& lines) { return RunSeparatorPass(lines, Cyan, EntryLayout::Name); }

TEST(SeparatorPassTest, NameLayoutOpensAnEntryAtEachFileNameAndRerunsAsTheCounterLayoutDoes) {
  const Lines first = RunNamePass(NameList);
  // Each of the three file names gets a separator, also where one entry directly follows another.
  // "BOARD.LHA" is a head although nothing follows its name.
  const Lines expectedFirst = {T(NameList[0]), T(NameList[1]), S, NameList[2], C("of the year"), S, NameList[4], S,
                               WordsMarked,    T(NameList[6]), S, NameList[7]};
  ASSERT_EQ(first, expectedFirst);
  const Lines second = RunNamePass(first);
  // The separators behind the two text lines disappear, because those lines now carry the 0x08
  // mark. Those following an entry's lines are replaced by equal ones.
  const Lines expectedSecond = {T(NameList[0]), T(NameList[1]), NameList[2], C("of the year"), S, NameList[4], S,
                                WordsMarked,    T(NameList[6]), NameList[7]};
  EXPECT_EQ(second, expectedSecond);
  // From here on the output is stable: a head directly after a marked text line asks for no new
  // separator.
  EXPECT_EQ(RunNamePass(second), second);
  // The counter layout sees one entry in the same list.
  EXPECT_EQ(RunSeparatorPass(NameList, Cyan), (Lines{T(NameList[0]), T(NameList[1]), T(NameList[2]), T(NameList[3]),
                                                     T(NameList[4]), S, WordsMarked, T(NameList[6]), T(NameList[7])}));
}

// The Name layout decides from up to 256 bytes: names of any length, cut
// anywhere, give what whole lines give.
TEST(SeparatorPassTest, NameLayoutInPiecesDecidesAsOnWholeLines) {
  Lines lines = NameList;
  // The lengths lie just below, at and just above the limit of 255, and well beyond it.
  for (const std::size_t length : {254u, 255u, 256u, 300u}) {
    const std::string name = std::string(length - 4, 'n') + ".lha";
    // Each name comes alone, with a description, and with a control byte right behind it. With 255
    // characters that byte is the 256th, so a decision taken one byte too early would miss it.
    lines.insert(lines.end(), {name, name + " " + Numbered(40), "  " + Numbered(300), name + "\x01"});
  }
  const std::string expected = test::DosText(RunNamePass(lines));
  const std::string list = test::DosText(lines);
  // Sizes 1 to 20 are all tried, then every 17th up to 292, which keeps the run short while the
  // cuts still fall at varied places.
  for (std::size_t blockSize = 1; blockSize <= 300; blockSize += blockSize < 20 ? 1 : 17) {
    SeparatorStream pass(Cyan, EntryLayout::Name);
    EXPECT_EQ(test::StreamThrough(list, pass, blockSize), expected) << "blocks of " << blockSize;
  }
}

// A list laid out as boards keep them: a box heading, entries with
// descriptions, a second heading directly followed by an entry.
const Lines List = {BoxTop, Box, "\xC0\xC4\xC4\xC4\xD9", H1, Indented("Second line"), H2, "", H1, "\xDA Utilities", H2};

TEST(SeparatorPassTest, SecondRunDropsTheSeparatorAfterAHeaderBlockThirdChangesNothing) {
  // The first run sees unmarked headings and puts a separator after them. The second reads their
  // 0x08 marks and drops the separators that follow, so the output goes from 14 lines to 12. The
  // third finds nothing left to change.
  const Lines first = RunSeparatorPass(List, Cyan);
  const Lines expectedFirst = {T(List[0]), T(List[1]), T(List[2]), S,          H1, C("Second line"), S, H2Marked,
                               C(""),      S,          H1,         T(List[8]), S,  H2Marked};
  // The later runs build on this result, so the test stops here if it is wrong.
  ASSERT_EQ(first, expectedFirst);
  const Lines second = RunSeparatorPass(first, Cyan);
  const Lines expectedSecond = {T(List[0]), T(List[1]), T(List[2]), H1, C("Second line"), S,
                                H2Marked,   C(""),      S,          H1, T(List[8]),       H2Marked};
  EXPECT_EQ(second, expectedSecond);
  EXPECT_EQ(RunSeparatorPass(second, Cyan), second);
}

// The pass counts what it does, the same however the lines come.
TEST(SeparatorPassTest, StreamCountsWhatItDoes) {
  const std::string firstRun = test::DosText(RunSeparatorPass(List, Cyan));
  // The fields follow the order of PrintTo: lines, text, heads, continuations, separators written,
  // old ones removed. The list's 10 lines are 4 text, 4 heads and 2 continuations, and 4
  // separators are added. Reading those 14 lines again removes all 4 old separators and writes 2,
  // as a replaced one counts as both removed and written.
  const struct {
    std::string Bytes;
    SeparatorCounts Expected;
  } runs[] = {
      {test::DosText(List), {10, 4, 4, 2, 4, 0}},
      {firstRun, {14, 4, 4, 2, 2, 4}},
  };
  for (const auto& run : runs) {
    for (const std::size_t blockSize : {1u, 7u, 0u}) {
      SeparatorStream pass(Cyan);
      test::StreamThrough(run.Bytes, pass, blockSize);
      EXPECT_EQ(pass.Counts(), run.Expected) << "blocks of " << blockSize;
    }
  }
}

TEST(SeparatorPassTest, NewSettingsReplaceTheSeparators) {
  // The input still holds cyan separators from the first run. They are recognised by shape and not
  // by their code or text, so the yellow run should differ from a second cyan run in the separator
  // lines alone.
  const ConfigRecord yellow = Settings("33", "*** new ***");
  const std::string newSeparator = "\x1B[33;1m*** new ***";
  Lines expected = RunSeparatorPass(RunSeparatorPass(List, Cyan), Cyan);
  for (std::string& line : expected) {
    if (line == S) line = newSeparator;
  }
  EXPECT_EQ(RunSeparatorPass(RunSeparatorPass(List, Cyan), yellow), expected);
}

TEST(SeparatorPassTest, StateCarriesTheStartOfTheLineAsRead) {
  SeparatorState state;
  // The rule is called directly because RunSeparatorPass keeps its state to itself. Seven bytes
  // are kept, as many as the fixed part of a separator with a two-byte code.
  const SeparatorOutput out = SeparatorLineRule("Welcome here", state, S);
  EXPECT_FALSE(state.InEntry);
  EXPECT_EQ(state.PreviousStart, "Welcome");  // not the marked form, and enough to tell an old separator
  EXPECT_EQ(out.OutputLine, T("Welcome here"));
  // The same state goes on to the next line, which opens an entry and replaces the kept start.
  SeparatorLineRule(H2, state, S);
  EXPECT_TRUE(state.InEntry);
  EXPECT_EQ(state.PreviousStart, "BAR.ZIP");
}

}  // namespace
}  // namespace quill

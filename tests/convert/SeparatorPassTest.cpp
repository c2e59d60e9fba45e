/*
 * Runs whole lists of lines through the separator rule and compares the result with lines marked
 * by hand. The rule takes one line at a time; SeparatorState carries to the next line whether an
 * entry is open and the first two characters of the line as read. From these it decides whether a
 * line is an entry head, a continuation, plain text or an old separator, and whether a new
 * separator goes in front. The later tests check the length limits, the building of the separator
 * line, and that repeated runs settle.
 */
#include "convert/SeparatorPass.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/RuleRunner.h"
#include "support/Concat.h"

namespace quill {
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
// Spelled out rather than built with MakeSeparatorLine, so the table does not depend on the
// function that other tests check.
const std::string S = "\x1B[36;1m-=-=-";

// An entry head: the name in columns 1-13, "[00]" in 14-17, the
// description from column 18 on.
std::string Head(std::string_view name, std::string_view description) {
  // Padding to 13 puts the "[" in column 14 and the "]" in column 17, where the rule looks for
  // them.
  std::string line(name);
  line.resize(13, ' ');
  return line + "[00]" + std::string(description);
}
// The form of a text line outside an entry: one \x08 in front, which a later run recognises and
// does not add again.
std::string T(std::string_view line) { return Concat({"\x08", line}); }
// The form of a continuation: two bytes of mark, then what is left once the indentation is gone.
std::string C(std::string_view kept) { return Concat({"+\xFF", kept}); }
// A description line indented to column 35, as lists lay them out.
std::string Indented(std::string_view text) { return std::string(34, ' ') + std::string(text); }

const std::string H1 = Head("FOO.ZIP", " Foo game");   // column 19 is "F": no entry mark
const std::string H2 = Head("BAR.ZIP", "  Bar tool");  // column 19 is a space
// The \xFF is inserted before the space of column 19, which moves on to column 20. A second run
// finds \xFF in column 19 and adds nothing.
const std::string H2Marked = "BAR.ZIP      [00] \xFF Bar tool";
// A first byte of \xDA closes an open entry, so this line and those after it are text until the
// next head.
const std::string BoxTop = "\xDA\xC4\xC4 Games \xC4\xC4\xBF";
const std::string Box = "\xB3 Games \xB3";

struct RuleCase {
  const char* Name;
  Lines Input;
  Lines Expected;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.Name; }

class SeparatorRuleTable : public testing::TestWithParam<RuleCase> {};

TEST_P(SeparatorRuleTable, ProducesTheMarkedLines) {
  const RuleCase& c = GetParam();
  EXPECT_EQ(RunSeparatorPass(c.Input, Cyan), c.Expected);
}

// A line whose second character is "[" counts as an old separator. It is replaced by the new one,
// or dropped if the line before began with \x08 or was itself such a line: "a[1", "b[2", "c" gives
// S and the marked "c". A head directly after an old separator gets no further one, even if that
// separator was dropped. In a continuation up to 34 leading blanks go, a tab counting as one: 40
// spaces and "x" leave six spaces and "x".
INSTANTIATE_TEST_SUITE_P(
    Cases, SeparatorRuleTable,
    testing::Values(
        RuleCase{"FirstLineEntryHead", {H1}, {S, H1}}, RuleCase{"EntryMarkWhereColumn19IsASpace", {H2}, {S, H2Marked}},
        RuleCase{"TextBeforeTheFirstEntry", {"Welcome", "", H1}, {T("Welcome"), T(""), S, H1}},
        RuleCase{"LeadingBracketIsText", {"[Games]"}, {T("[Games]")}},
        RuleCase{"SecondCharBracketBecomesASeparator", {" [old"}, {S}},
        RuleCase{"SecondCharBracketAfterPlainText", {"Hello", "x[old", H1}, {T("Hello"), S, H1}},
        RuleCase{"SecondCharBracketAfterTextMark", {T("Hello"), "x[old", H1}, {T("Hello"), H1}},
        RuleCase{"SecondCharBracketAfterSecondCharBracket", {"a[1", "b[2", "c"}, {S, T("c")}},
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

// The cycling letters make a cut at the wrong place visible, which a run of one letter would show
// only by its length.
std::string Numbered(std::size_t length) {
  std::string line;
  for (std::size_t i = 0; i < length; ++i) line += static_cast<char>('A' + i % 26);
  return line;
}

TEST(SeparatorPassTest, EntryHeadKeepsEightyCharactersBehindItsMark) {
  // 13 for the name, 4 for "[00]" and 2 spaces make 19, so 101 letters fill the line to 120.
  std::string head = Head("LONG.ZIP", "  ") + Numbered(120 - 19);
  ASSERT_EQ(head.size(), 120u);
  const Lines out = RunSeparatorPass({head}, Cyan);
  ASSERT_EQ(out.size(), 2u);
  // Columns 1-18 stay, then the mark, then columns 19-98: 18 + 1 + 80 = 99. The last 22 characters
  // are lost.
  EXPECT_EQ(out[1], head.substr(0, 18) + "\xFF" + head.substr(18, 80));
  EXPECT_EQ(out[1].size(), 99u);
}

TEST(SeparatorPassTest, ContinuationKeepsCharacters35To114) {
  // 34 blanks and 166 letters: the blanks go, 80 letters stay, and the two-byte mark brings the
  // result to 82.
  const std::string line = std::string(34, ' ') + Numbered(166);
  const Lines out = RunSeparatorPass({H1, line}, Cyan);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[2], C(line.substr(34, 80)));
  EXPECT_EQ(out[2].size(), 82u);
}

TEST(SeparatorPassTest, ContinuationKeepsEightyCharactersAfterItsIndentation) {
  const std::string text = Numbered(200);
  // The limit counts from the first character kept, not from a fixed column. The four blanks of
  // the first line cost it nothing, while the "| " of the second is text and uses up two of the
  // 80.
  const Lines out = RunSeparatorPass({H1, "\t\t  " + text, "| " + text}, Cyan);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[2], C(text.substr(0, 80)));
  EXPECT_EQ(out[3], C(("| " + text).substr(0, 80)));
}

TEST(SeparatorPassTest, LongLinesOutsideTheCutsComeWhole) {
  const std::string text255 = Numbered(255);
  const std::string text1000 = Numbered(1000);
  // Column 19 is "x", so the head gets no mark, and without the mark there is no cut: all 419
  // characters come out.
  const std::string unmarkedHead = Head("BIG.ZIP", " x") + Numbered(400);
  EXPECT_EQ(RunSeparatorPass({text255, text1000}, Cyan), (Lines{T(text255), T(text1000)}));
  // With its mark the line is 256 long, one more than a single length byte could count.
  EXPECT_EQ(RunSeparatorPass({text255}, Cyan)[0].size(), 256u);
  EXPECT_EQ(RunSeparatorPass({unmarkedHead}, Cyan), (Lines{S, unmarkedHead}));
}

TEST(SeparatorPassTest, NoLineComesOutEmpty) {
  // An empty line as text, inside an entry, and after a box corner has closed one: the mark alone
  // keeps each from coming out empty.
  for (const Lines& input : {Lines{""}, Lines{H1, ""}, Lines{H1, BoxTop, ""}}) {
    for (const std::string& line : RunSeparatorPass(input, Cyan)) EXPECT_FALSE(line.empty());
  }
}

TEST(SeparatorPassTest, SeparatorLineFromTheSettings) {
  // Even without code and text the escape sequence around them is written, so the second character
  // is still the "[" by which a later run knows a separator.
  EXPECT_EQ(MakeSeparatorLine(ConfigRecord{}), "\x1B[;1m");
  EXPECT_EQ(MakeSeparatorLine(Settings("33", "\xCD\xCD x \xCD\xCD")), "\x1B[33;1m\xCD\xCD x \xCD\xCD");
  const std::string full(ConfigRecord::SeparatorTextCapacity, '\xC4');
  EXPECT_EQ(MakeSeparatorLine(Settings("37", full)), "\x1B[37;1m" + full);
  // The escape sequence takes 7 bytes, which leaves 72 for a text of full capacity.
  EXPECT_EQ(MakeSeparatorLine(Settings("37", full)).size(), 79u);
  ConfigRecord overlong = Settings("37", full);
  // A stored length beyond the capacity must be held to the capacity, or bytes behind the text
  // field would be read.
  overlong.SeparatorTextLength = 200;  // a record from elsewhere
  EXPECT_EQ(MakeSeparatorLine(overlong).size(), 79u);
}

TEST(SeparatorPassTest, SeparatorLineLeavesOutLineAndFileEnds) {
  // CR, LF and Ctrl-Z are taken out of code and text alike, since in the list they would split the
  // separator or end the file early. Other control bytes stay, NUL included.
  EXPECT_EQ(MakeSeparatorLine(Settings("3\r",
                                       "a\rb\nc\x1A"
                                       "d\r\n")),
            "\x1B[3;1mabcd");
  EXPECT_EQ(MakeSeparatorLine(Settings("\x1A\n", "\x00\x08\xFF"s)), "\x1B[;1m\x00\x08\xFF"s);
}

// A list laid out as boards keep them: a box heading, entries with
// descriptions, a second heading directly followed by an entry.
const Lines List = {BoxTop, Box, "\xC0\xC4\xC4\xC4\xD9", H1, Indented("Second line"), H2, "", H1, "\xDA Utilities", H2};

// In the first run the line before H1 is an unmarked box line, so H1 gets a separator. In the
// second that line begins with \x08, so the separator is dropped and H1 gets none; the same
// happens after "\xDA Utilities". Separators following a continuation are replaced one for one.
// The third run finds nothing left to drop.
TEST(SeparatorPassTest, SecondRunDropsTheSeparatorAfterAHeaderBlockThirdChangesNothing) {
  const Lines first = RunSeparatorPass(List, Cyan);
  const Lines expectedFirst = {T(List[0]), T(List[1]), T(List[2]), S,          H1, C("Second line"), S, H2Marked,
                               C(""),      S,          H1,         T(List[8]), S,  H2Marked};
  ASSERT_EQ(first, expectedFirst);
  const Lines second = RunSeparatorPass(first, Cyan);
  const Lines expectedSecond = {T(List[0]), T(List[1]), T(List[2]), H1, C("Second line"), S,
                                H2Marked,   C(""),      S,          H1, T(List[8]),       H2Marked};
  EXPECT_EQ(second, expectedSecond);
  EXPECT_EQ(RunSeparatorPass(second, Cyan), second);
}

TEST(SeparatorPassTest, NewSettingsReplaceTheSeparators) {
  const ConfigRecord yellow = Settings("33", "*** new ***");
  const std::string newSeparator = "\x1B[33;1m*** new ***";
  // Built from two Cyan runs because the yellow run is itself a second run and drops the
  // separators behind headings as well; what remains differs only in the separator's text.
  Lines expected = RunSeparatorPass(RunSeparatorPass(List, Cyan), Cyan);
  for (std::string& line : expected) {
    if (line == S) line = newSeparator;
  }
  EXPECT_EQ(RunSeparatorPass(RunSeparatorPass(List, Cyan), yellow), expected);
}

// With the marked form in the state, a head after fresh text would look like one after text marked
// by an earlier run, and would lose its separator.
TEST(SeparatorPassTest, StateCarriesTheStartOfTheLineAsRead) {
  SeparatorState state;
  const SeparatorOutput out = SeparatorLineRule("Welcome", state, S);
  EXPECT_FALSE(state.InEntry);
  EXPECT_EQ(state.PreviousStart, "We");  // not the marked form
  EXPECT_EQ(out.OutputLine, T("Welcome"));
  // The state is passed on from "Welcome", as between two lines of one list; the head opens the
  // entry and replaces the stored start.
  SeparatorLineRule(H2, state, S);
  EXPECT_TRUE(state.InEntry);
  EXPECT_EQ(state.PreviousStart, "BA");
}

}  // namespace
}  // namespace quill

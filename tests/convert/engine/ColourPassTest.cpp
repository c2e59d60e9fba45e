/*
 * Exercises the replacement of "@X" colour codes at three levels: the rule on one whole line, the
 * building of the strings it inserts, and the stream that meets a line in pieces.
 * MakeColourSelections turns a ConfigRecord into an array of strings, and ColourLineRule puts the
 * string for a code's foreground colour where the code stood. That array is indexed by colour
 * number minus one throughout. The rule's own cases use readable tags in place of escape
 * sequences, so they do not depend on how selections are derived; later tests join the two steps.
 */
#include "convert/engine/ColourPass.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/engine/RuleRunner.h"
#include "support/Concat.h"

namespace quill {
namespace {

using test_support::Concat;

using namespace std::string_literals;

// Selections that name their colour, so the rule's cases read plainly.
ColourSelections Tagged() {
  // Colour n sits at index n - 1, so "@X0F" picks tagged[14], which is "<15>".
  ColourSelections tagged;
  for (int n = 1; n <= ConfigRecord::PcbColours; ++n)
    tagged[static_cast<std::size_t>(n - 1)] = Concat({"<", std::to_string(n), ">"});
  return tagged;
}

// Line and Expected are std::string because some cases hold NUL bytes, which a plain C string
// would end at.
struct RuleCase {
  const char* Name;
  std::string Line;
  std::string Expected;
};

// GoogleTest finds this through argument-dependent lookup. Without it, a case's parameter would be
// printed as a dump of the struct's raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.Name; }

class ColourRuleTable : public testing::TestWithParam<RuleCase> {};

TEST_P(ColourRuleTable, ReplacesTheCodes) {
  const RuleCase& c = GetParam();
  EXPECT_EQ(ColourLineRule(c.Line, Tagged()), c.Expected);
}

// Each Name becomes part of a test's name, so it must be unique and free of spaces and
// punctuation. Literals are split after "\xFF" where "desc" follows, since a hex escape would
// otherwise take in the letters d and e. The NUL case needs the s suffix to keep its full length.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColourRuleTable,
    testing::Values(
        RuleCase{"NoCode", "FOO.ZIP      [00] Foo game", "FOO.ZIP      [00] Foo game"}, RuleCase{"EmptyLine", "", ""},
        RuleCase{"CapitalHexDigit", "a@X0Fb", "a<15>b"}, RuleCase{"SmallHexDigit", "a@X0fb", "a<15>b"},
        RuleCase{"DoubleZeroIsColourOne", "@X00x@X01", "<1>x<1>"}, RuleCase{"SmallXIsNoCode", "@x0F", "@x0F"},
        // The background digit is passed over: the foreground's colour.
        RuleCase{"BackgroundDigitOtherThanZero", "a@X1Fb@XA7c@X8e", "a<15>b<7>c<14>"},
        // Any other "@X" is text, and the scan goes on after its "@".
        RuleCase{"SecondDigitNotHex", "a@X0Gb@X0gc@X0 d", "a@X0Gb@X0gc@X0 d"},
        RuleCase{"SmallBackgroundDigit", "@Xa7@Xf0", "@Xa7@Xf0"}, RuleCase{"SpaceAfterX", "a@X 7b", "a@X 7b"},
        RuleCase{"MailAddress", "sysop@Xanadu.org", "sysop@Xanadu.org"},
        RuleCase{"ProtocolName", "@XMODEM and @Xadmin", "@XMODEM and @Xadmin"},
        RuleCase{"OneCharacterLeft", "text@X0", "text@X0"}, RuleCase{"AtXAtTheEnd", "text@X", "text@X"},
        RuleCase{"LoneAtAtTheEnd", "text@", "text@"}, RuleCase{"AtBeforeACode", "@@X07", "@<7>"},
        RuleCase{"AtXTwiceBeforeDigits", "@X@X07", "@X<7>"}, RuleCase{"CodesBackToBack", "@X07@X0c@X09", "<7><12><9>"},
        RuleCase{"CutCodeBeforeACode", "@X0@X07", "@X0<7>"}, RuleCase{"TextLineMark", "\x08@X0Ahello", "\x08<10>hello"},
        RuleCase{"MarksPassUnchanged",
                 "+\xFF"
                 "desc \x08\xFF\x1B[0m",
                 "+\xFF"
                 "desc \x08\xFF\x1B[0m"},
        RuleCase{"SeparatorLine", "\x1B[36;1m\xC4\xC4\xC4", "\x1B[36;1m\xC4\xC4\xC4"},
        RuleCase{"SeparatorTextWithACode", "\x1B[36;1m@X0E*", "\x1B[36;1m<14>*"},
        RuleCase{"NulBytesStay", "a\0@X02\0"s, "a\0<2>\0"s}),
    [](const testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.Name); });

// "@X", a digit or a capital A-F, then a hexadecimal digit in either
// case: the foreground's colour (0 as 1); every other pair stays as text.
TEST(ColourPassTest, EveryCodeAndNoOther) {
  const std::string backgrounds = "0123456789ABCDEF";
  const std::string foregrounds = "0123456789ABCDEFabcdef";
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      const std::string code = "@X"s + static_cast<char>(first) + static_cast<char>(second);
      const std::size_t at = foregrounds.find(static_cast<char>(second));
      const bool valid = backgrounds.find(static_cast<char>(first)) != std::string::npos && at != std::string::npos;
      // The position in foregrounds gives the colour: '0' at 0 becomes 1, '1' to 'F' are their own
      // position, and the small letters at 16 to 21 lose 6, so 'f' gives 15. For a digit not found
      // the result is meaningless, but then valid is false and it goes unused.
      const std::size_t colour = at == 0 ? 1 : at < 16 ? at : at - 6;
      ASSERT_EQ(ColourLineRule(code, Tagged()), valid ? Concat({"<", std::to_string(colour), ">"}) : code)
          << first << " " << second;
    }
  }
}

// No code becomes nothing, so no bytes meet to make a new code: a second
// pass over the first's output changes nothing.
TEST(ColourPassTest, ASecondPassFindsNoNewCode) {
  const ColourSelections selections = MakeColourSelections(ConfigRecord{});
  for (const std::string line : {"@X@X0707", "@@XX0F0F", "@X0@X0F7", "@XG@X0E7F", "a@X1@X1F@X0"}) {
    // "@X@X0707" becomes "@X", the sequence for colour 7, then "07": the escape byte now follows
    // the first "@X", so the leftover digits cannot complete a code.
    const std::string once = ColourLineRule(line, selections);
    EXPECT_EQ(ColourLineRule(once, selections), once) << line;
  }
}

ConfigRecord WithAnsiMap(std::uint8_t value) {
  ConfigRecord config{};
  // All entries get the same value, so one call tests that value for each PCBoard colour at once.
  config.AnsiMapEntries.fill(value);
  return config;
}

TEST(ColourPassTest, SelectionsFromTheChosenColours) {
  // a = 1..7: that colour, bold for the indices only light screen colours derive.
  const std::array<std::string, 8> chosen = {"",           "\x1B[0;31m", "\x1B[0;32m",  "\x1B[0;1;33m", "\x1B[0;1;34m",
                                             "\x1B[0;35m", "\x1B[0;36m", "\x1B[0;1;37m"};
  for (std::uint8_t a = 1; a <= 7; ++a) {
    const ColourSelections selections = MakeColourSelections(WithAnsiMap(a));
    // The cast to int makes a failure print a number; a std::uint8_t would be streamed as a
    // character.
    for (const std::string& selection : selections) EXPECT_EQ(selection, chosen[a]) << int{a};
  }
}

TEST(ColourPassTest, SelectionsWithoutAChoiceFollowThePcbColour) {
  const std::array<std::string, 15> own = {"\x1B[0;34m",   "\x1B[0;32m",   "\x1B[0;36m",   "\x1B[0;31m",
                                           "\x1B[0;35m",   "\x1B[0;33m",   "\x1B[0;37m",   "\x1B[0;1;30m",
                                           "\x1B[0;1;34m", "\x1B[0;1;32m", "\x1B[0;1;36m", "\x1B[0;1;31m",
                                           "\x1B[0;1;35m", "\x1B[0;1;33m", "\x1B[0;1;37m"};
  // Only 1 to 7 count as a choice. The values here are 0, the first two above that range, and
  // larger ones up to the type's maximum; all fall back to the colour's own sequence.
  for (const std::uint8_t a : {0, 8, 9, 200, 255}) {
    EXPECT_EQ(MakeColourSelections(WithAnsiMap(a)), own) << int{a};
  }
}

TEST(ColourPassTest, EachColourUsesItsOwnEntry) {
  ConfigRecord config{};
  // AnsiMap takes the colour number from 1, while selections count from 0: entry 3 shows up in
  // selections[2] and entry 12 in selections[11]. Colour 1 is left unset to show that its
  // neighbours' choices do not reach it.
  config.AnsiMap(3) = 1;
  config.AnsiMap(12) = 7;
  const ColourSelections selections = MakeColourSelections(config);
  EXPECT_EQ(selections[2], "\x1B[0;31m");
  EXPECT_EQ(selections[11], "\x1B[0;1;37m");
  EXPECT_EQ(selections[0], "\x1B[0;34m");
  EXPECT_EQ(ColourLineRule("@X03red @X0cwhite @X0Cwhite @X01", selections),
            "\x1B[0;31mred \x1B[0;1;37mwhite \x1B[0;1;37mwhite \x1B[0;34m");
}

TEST(ColourPassTest, NoSettingsGiveThePcbColours) {
  EXPECT_EQ(ColourLineRule("@X0CHot!", MakeColourSelections(ConfigRecord{})), "\x1B[0;1;31mHot!");
}

TEST(ColourPassTest, LinesGrowPastTheOldLimitWhole) {
  std::string line;
  for (int i = 0; i < 100; ++i) line += Concat({"@X0C", std::to_string(i % 10)});
  ASSERT_EQ(line.size(), 500u);
  std::string expected;
  // Each five-byte group, a four-byte code and a digit, turns into a nine-byte sequence and the
  // digit, so 500 bytes become 1000.
  for (int i = 0; i < 100; ++i) expected += Concat({"\x1B[0;1;31m", std::to_string(i % 10)});
  const std::string converted = ColourLineRule(line, MakeColourSelections(ConfigRecord{}));
  EXPECT_EQ(converted, expected);
  EXPECT_EQ(converted.size(), 1000u);
}

// Every code the rule converts is counted once, however the line is cut
// into pieces.
TEST(ColourPassTest, StreamCountsConvertedAndRemovedCodes) {
  const std::string list = "@X0Fab@X0@X@\r\n@@X07@\n@X\r\n@X1F x @x0F @XG0\r\nno code\r\n";
  // Blocks shorter than four bytes cut every code. Blocks of four leave the first one whole but
  // split "@X07", at bytes 15 to 18, after its "@".
  for (const std::size_t blockSize : {1u, 2u, 3u, 4u, 5u, 0u}) {
    // A new stream for each block size, because the counts build up over a stream's life.
    ColourStream pass(ConfigRecord{});
    test::StreamThrough(list, pass, blockSize);
    // The three are "@X0F", "@X07" and "@X1F"; the cut "@X0", the small "@x0F" and "@XG0" do not
    // count.
    EXPECT_EQ(pass.Counts(), (ColourCounts{3})) << "blocks of " << blockSize;
  }
}

}  // namespace
}  // namespace quill

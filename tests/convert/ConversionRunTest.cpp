/*
 * Runs whole conversions on a scratch list and compares the list, the work file and the screen
 * with what is expected. A test writes List(), calls Run, with true for the colour pass as well,
 * and reads the results back through ListBytes and WorkBytes; where both are read, they must hold
 * the same bytes. Screens are turned into text by Snapshot and compared with stored fixture files,
 * so a change to its format means changing those files too.
 */
#include "convert/ConversionRun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "convert/ConversionTestSupport.h"
#include "screen/ScreenDump.h"

namespace quill::test {
namespace {

// The screen rows a run leaves, text and attributes, as the snapshot
// fixtures hold them: "NN|text" then "NN@attributes" for each row that is
// not blank in attribute 7.
std::string Snapshot(const ScreenModel& screen) {
  std::string out;
  // Row 1 of a fresh model stands for any untouched row.
  const std::string blankAttrs = RowAttrs(ScreenModel{}, 1);
  for (int row = 1; row <= ScreenModel::Rows; ++row) {
    std::string text = RowText(screen, row);
    const std::string attrs = RowAttrs(screen, row);
    // A row of spaces in other colours is kept, since its attributes are part of the picture.
    if (text.find_last_not_of(' ') == std::string::npos && attrs == blankAttrs) continue;
    // For a row of spaces only, the search gives npos and adding 1 wraps to 0, so the whole text
    // goes: row 5 would then start with "05|" and nothing after it.
    text.erase(text.find_last_not_of(' ') + 1);
    char number[8];
    std::snprintf(number, sizeof number, "%02d", row);
    out += std::string(number) + "|" + text + "\n" + number + "@" + attrs + "\n";
  }
  return out;
}

// The path starts at the source directory set by the build, so the working directory of the test
// does not matter.
std::string Fixture(const std::string& name) {
  return ReadFile(std::filesystem::path(QUILL_SOURCE_DIR) / "tests/convert/fixtures" / name);
}

// A short list with a header, two entries, a continuation line and an
// unindented last line; the expected list is the separator pass's output
// for it under settings with SeparatorCode "32" and SeparatorText "----".
constexpr std::string_view SmallList =
    "My BBS files\r\n"
    "FILE1.ZIP    [01]  First file\r\n"
    "                                  continued\r\n"
    "FILE2.ZIP    [02] 01-01-96 Second @X0Cred\r\n"
    "Last";
// The header gets a leading 0x08, each entry a separator line above it, and the indent of the
// continuation gives way to "+\xff". "Last" has no indent but follows an entry, so it is joined on
// in the same way. The literal is split before "continued" because a hex escape would take the "c"
// as one more digit.
constexpr std::string_view SmallListConverted =
    "\x08My BBS files\r\n"
    "\x1b[32;1m----\r\n"
    "FILE1.ZIP    [01] \xff First file\r\n"
    "+\xff"
    "continued\r\n"
    "\x1b[32;1m----\r\n"
    "FILE2.ZIP    [02] 01-01-96 Second @X0Cred\r\n"
    "+\xff"
    "Last\r\n";

class RunTest : public ConversionTest {
 protected:
  // These two settings give the separator line ESC [32;1m---- that the expected lists hold.
  void SetUp() override {
    config.SetSeparatorCode("32");
    config.SetSeparatorText("----");
  }
};

TEST_F(RunTest, PlainRunRewritesTheListAndLeavesTheSameLinesInTheWorkFile) {
  WriteFile(List(), SmallList);
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(ListBytes(), SmallListConverted);
  EXPECT_EQ(WorkBytes(), SmallListConverted);
  // Nothing else is left beside the list: no temporary file.
  EXPECT_EQ(Entries(area), (std::vector<std::string>{"FILES.BBS"}));
}

TEST_F(RunTest, PcbRunConvertsTheColourCodesOfTheRewrittenList) {
  WriteFile(List(), SmallList);
  EXPECT_EQ(Run(true), 0);
  std::string expected(SmallListConverted);
  // Only the code itself differs from the plain result: the four bytes of @X0C become nine, which
  // select reset, bold and red.
  expected.replace(expected.find("@X0C"), 4, "\x1b[0;1;31m");
  EXPECT_EQ(ListBytes(), expected);
  EXPECT_EQ(WorkBytes(), expected);
  EXPECT_EQ(Entries(area), (std::vector<std::string>{"FILES.BBS"}));
}

TEST_F(RunTest, ConversionScreenAfterAPlainRun) {
  WriteFile(List(), SmallList);
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(Snapshot(console.Screen()), Fixture("plain_run_screen.txt"));
  // Below "DoNe." with the colours back to 7 on 0.
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(console.CursorRow(), 8);
  EXPECT_EQ(console.CurrentAttr(), 7);
}

TEST_F(RunTest, ConversionScreenAfterAPcbRun) {
  WriteFile(List(), SmallList);
  ASSERT_EQ(Run(true), 0);
  EXPECT_EQ(Snapshot(console.Screen()), Fixture("pcb_run_screen.txt"));
  EXPECT_EQ(console.CursorColumn(), 1);
  // The colour pass leaves the cursor four rows lower than the plain run does, at 12 instead of 8.
  EXPECT_EQ(console.CursorRow(), 12);
  EXPECT_EQ(console.CurrentAttr(), 7);
}

TEST_F(RunTest, TheScreenIsFadedAndResetBeforeTheRunDraws) {
  WriteFile(List(), SmallList);
  // Something on the screen and an odd palette before the run: the mode
  // reset must clear the one and restore the other.
  console.MoveTo(40, 20);
  console.WriteText("left over");
  // A model nobody has drawn on supplies both the blank row and the default palette to compare
  // with.
  ScreenModel fresh;
  ASSERT_EQ(Run(), 0);
  // The count covers the whole run, so a retrace wait added anywhere in it fails this check.
  EXPECT_EQ(clock.Retraces(), 64);
  EXPECT_EQ(RowText(console.Screen(), 20), RowText(fresh, 20));
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(console.Screen().TextColour(static_cast<std::uint8_t>(colour)),
              fresh.TextColour(static_cast<std::uint8_t>(colour)))
        << "colour " << colour;
  }
}

// The reading and writing rules seen through a whole run.
struct ListCase {
  // This becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* Name;
  std::string_view Input;
  std::string_view Expected;
};

// Built on ConversionTest and not on RunTest, so the separator settings above do not apply; none
// of the lists holds an entry, and no separator line is expected.
class ListCaseTest : public ConversionTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListCaseTest, RunGivesThisList) {
  WriteFile(List(), GetParam().Input);
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ListBytes(), GetParam().Expected);
  EXPECT_EQ(WorkBytes(), GetParam().Expected);
}

// A 0x1A ends the input wherever it stands: "two" before it still counts as a line, while one
// after a finished line adds nothing. An input without any line still gives one, holding just
// 0x08. CR, LF and CR LF each end a line, even mixed in one list, and the output has CR LF
// throughout.
INSTANTIATE_TEST_SUITE_P(Lists, ListCaseTest,
                         ::testing::Values(ListCase{"Empty", "", "\x08\r\n"},
                                           ListCase{"CtrlZFirst",
                                                    "\x1a"
                                                    "after\r\n",
                                                    "\x08\r\n"},
                                           ListCase{"CtrlZCutsTheRest",
                                                    "one\r\ntwo\x1a"
                                                    "three\r\nfour\r\n",
                                                    "\x08one\r\n\x08two\r\n"},
                                           ListCase{"LastLineWithoutLineEnd", "one\r\ntwo", "\x08one\r\n\x08two\r\n"},
                                           ListCase{"LoneCrEndsALine", "one\rtwo\r\n", "\x08one\r\n\x08two\r\n"},
                                           ListCase{"LfEndsALineInADosList", "one\ntwo\r\n", "\x08one\r\n\x08two\r\n"},
                                           ListCase{"LfOnlyListGetsCrLf", "one\ntwo\n", "\x08one\r\n\x08two\r\n"},
                                           ListCase{"UnixListWithACrLfLastLine", "one\ntwo\nthree\r\n",
                                                    "\x08one\r\n\x08two\r\n\x08three\r\n"},
                                           ListCase{"LfOnlyListWithCtrlZ", "one\ntwo\n\x1a\r\n",
                                                    "\x08one\r\n\x08two\r\n"}),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.Name; });

// A DOS list that an upload script appended LF-ended entries to.
constexpr std::string_view AppendedList =
    "OLDFILE.ZIP  [ 3]  Old file description\r\n"
    "NEWFILE1.ZIP [ 0]  New upload number 1 ...\n"
    "NEWFILE2.ZIP [ 0]  New upload number 2 ...\n"
    "NEWFILE3.ZIP [ 0]  New upload number 3 ...\n"
    "NEWFILE4.ZIP [ 0]  New upload number 4 ...\n";

// This list opens with an entry, so the result starts with a separator and has no 0x08 line. The
// loop must stay in step with the four appended entries.
std::string AppendedListConverted(std::string_view separator) {
  std::string converted = std::string(separator) + "\r\nOLDFILE.ZIP  [ 3] \xFF Old file description\r\n";
  for (const char n : {'1', '2', '3', '4'}) {
    converted += std::string(separator) + "\r\nNEWFILE" + n + ".ZIP [ 0] \xFF New upload number " + n + " ...\r\n";
  }
  return converted;
}

TEST_F(RunTest, EntriesAppendedWithLfEndsAllComeOutAndASecondRunOnlyRewritesTheSeparators) {
  WriteFile(List(), AppendedList);
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ListBytes(), AppendedListConverted("\x1b[32;1m----"));
  // The next run reads the output of the first one. The old separators must be replaced and not
  // doubled, and the 0xFF already in each entry must not be added again.
  config.SetSeparatorCode("33");
  config.SetSeparatorText("=new=");
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ListBytes(), AppendedListConverted("\x1b[33;1m=new="));
  // With the settings unchanged, another run must give the same bytes.
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ListBytes(), AppendedListConverted("\x1b[33;1m=new="));
}

TEST_F(ConversionTest, LinesLongerThan255BytesComeBackWhole) {
  // 255 is the longest length that fits in one byte; this line is well past it, and the 0x08 in
  // front must not cost it a character.
  const std::string line(1000, 'a');
  WriteFile(List(), line + "\r\n");
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ListBytes(), "\x08" + line + "\r\n");
}

}  // namespace
}  // namespace quill::test

#include "convert/ConversionRun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "convert/ConversionTestSupport.h"
#include "screen/ScreenDump.h"
#include "support/Concat.h"
#include "support/RowAttrs.h"

namespace quill::test {
namespace {

// The screen rows a run leaves, text and attributes, as the snapshot
// fixtures hold them: "NN|text" then "NN@attributes" for each row that is
// not blank in attribute 7.
std::string Snapshot(const ScreenModel& screen) {
  std::string out;
  const std::string blankAttrs = RowAttrs(ScreenModel{}, 1);
  for (int row = 1; row <= ScreenModel::Rows; ++row) {
    std::string text = RowText(screen, row);
    const std::string attrs = RowAttrs(screen, row);
    if (text.find_last_not_of(' ') == std::string::npos && attrs == blankAttrs) continue;
    text.erase(text.find_last_not_of(' ') + 1);
    char number[8];
    std::snprintf(number, sizeof number, "%02d", row);
    out += std::string(number) + "|" + text + "\n" + number + "@" + attrs + "\n";
  }
  return out;
}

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
  EXPECT_EQ(console.CursorRow(), 12);
  EXPECT_EQ(console.CurrentAttr(), 7);
}

TEST_F(RunTest, TheScreenIsFadedAndResetBeforeTheRunDraws) {
  WriteFile(List(), SmallList);
  // Something on the screen and an odd palette before the run: the mode
  // reset must clear the one and restore the other.
  console.MoveTo(40, 20);
  console.WriteText("left over");
  ScreenModel fresh;
  ASSERT_EQ(Run(), 0);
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
  const char* Name;
  std::string_view Input;
  std::string_view Expected;
};

class ListCaseTest : public ConversionTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(ListCaseTest, RunGivesThisList) {
  WriteFile(List(), GetParam().Input);
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ListBytes(), GetParam().Expected);
  EXPECT_EQ(WorkBytes(), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ListCaseTest,
    ::testing::Values(ListCase{"Empty", "", "\x08\r\n"},
                      // The list ends at its first Ctrl-Z; what follows is kept as it is.
                      ListCase{"CtrlZFirst",
                               "\x1a"
                               "after\r\n",
                               "\x08\r\n\x1a"
                               "after\r\n"},
                      ListCase{"CtrlZEndsTheListAndTheRestIsKept",
                               "one\r\ntwo\x1a"
                               "three\r\nfour\r\n",
                               "\x08one\r\n\x08two\r\n\x1a"
                               "three\r\nfour\r\n"},
                      ListCase{"CtrlZAsTheLastByteIsDropped", "one\r\ntwo\r\n\x1a", "\x08one\r\n\x08two\r\n"},
                      ListCase{"CtrlZAfterALineWithoutEnd", "one\x1a", "\x08one\r\n"},
                      ListCase{"TwoCtrlZAtTheEndKeepTheSecond", "one\r\n\x1a\x1a", "\x08one\r\n\x1a\x1a"},
                      ListCase{"LastLineWithoutLineEnd", "one\r\ntwo", "\x08one\r\n\x08two\r\n"},
                      ListCase{"LoneCrEndsALine", "one\rtwo\r\n", "\x08one\r\n\x08two\r\n"},
                      ListCase{"LfEndsALineInADosList", "one\ntwo\r\n", "\x08one\r\n\x08two\r\n"},
                      ListCase{"LfOnlyListGetsCrLf", "one\ntwo\n", "\x08one\r\n\x08two\r\n"},
                      ListCase{"UnixListWithACrLfLastLine", "one\ntwo\nthree\r\n",
                               "\x08one\r\n\x08two\r\n\x08three\r\n"},
                      ListCase{"LfOnlyListWithCtrlZ", "one\ntwo\n\x1a\r\n", "\x08one\r\n\x08two\r\n\x1a\r\n"}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.Name; });

// A DOS list that an upload script appended LF-ended entries to.
constexpr std::string_view AppendedList =
    "OLDFILE.ZIP  [ 3]  Old file description\r\n"
    "NEWFILE1.ZIP [ 0]  New upload number 1 ...\n"
    "NEWFILE2.ZIP [ 0]  New upload number 2 ...\n"
    "NEWFILE3.ZIP [ 0]  New upload number 3 ...\n"
    "NEWFILE4.ZIP [ 0]  New upload number 4 ...\n";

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
  config.SetSeparatorCode("33");
  config.SetSeparatorText("=new=");
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ListBytes(), AppendedListConverted("\x1b[33;1m=new="));
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ListBytes(), AppendedListConverted("\x1b[33;1m=new="));
}

// What follows the list's first Ctrl-Z is the sysop's, not the list's: a
// SAUCE record of an ANSI screen, a list appended with copy /b. It comes
// back byte for byte after the converted lines, untouched by either rule
// (no mark, no separator, no colour code converted), however the reads
// fall around the Ctrl-Z.
std::string Sauce() {
  std::string record = "SAUCE00";
  record += std::string("New uploads").append(35 - 11, ' ');
  record += std::string("Sysop").append(20 - 5, ' ');
  record += std::string("quill board").append(20 - 11, ' ');
  record += "19960101";
  record += std::string("\x40\x1f\x00\x00\x01\x01\x50\x00\x19\x00\x00\x00\x00\x00\x00\x01", 16);
  record += std::string(22, '\0');
  return record;
}

TEST_F(RunTest, WhatFollowsTheFirstCtrlZComesBackAsItWas) {
  // Built by appending: g++ 12 at -O3 warns falsely of overlapping copies on "literal" + string.
  const std::string appended = test_support::Concat(
      {"FILE3.ZIP    [03]  Appended with copy /b @X0C\r\n", std::string(34, ' '), "continued\r\n\x1a"});
  const std::string tails[] = {test_support::Concat({"\x1a", Sauce()}), test_support::Concat({"\x1a", appended}),
                               std::string("\x1a\0\xff\r\x1a\n", 6)};
  for (const std::string& tail : tails) {
    for (const bool pcb : {false, true}) {
      SCOPED_TRACE(testing::PrintToString(tail.substr(0, 12)) + (pcb ? " pcb" : " plain"));
      WriteFile(List(), std::string(SmallList) + tail);
      ASSERT_EQ(Run(pcb), 0);
      std::string expected(SmallListConverted);
      if (pcb) expected.replace(expected.find("@X0C"), 4, "\x1b[0;1;31m");
      EXPECT_EQ(ListBytes(), expected + tail);
      EXPECT_EQ(WorkBytes(), ListBytes());
      // A second run converts the list again and keeps the tail.
      ASSERT_EQ(Run(pcb), 0);
      EXPECT_EQ(ListBytes().substr(ListBytes().size() - tail.size()), tail);
    }
  }
}

TEST_F(ConversionTest, ACtrlZAtTheEndOfABlockIsKeptOnlyWhenBytesFollowIt) {
  // The run reads in 64 KB blocks: a Ctrl-Z as a block's last byte.
  const std::string line = std::string(62, 'x') + "\r\n";
  std::string list;
  while (list.size() + line.size() < 64 * 1024) list += line;
  list.append(64 * 1024 - 1 - list.size(), 'y');
  list += '\x1a';
  ASSERT_EQ(list.size(), 64u * 1024);
  WriteFile(List(), list);
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ListBytes().back(), '\n');
  WriteFile(List(), list + "SAUCE");
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ListBytes().substr(ListBytes().size() - 8), "\r\n\x1aSAUCE");
}

TEST_F(ConversionTest, LinesLongerThan255BytesComeBackWhole) {
  const std::string line(1000, 'a');
  WriteFile(List(), line + "\r\n");
  ASSERT_EQ(Run(), 0);
  EXPECT_EQ(ListBytes(), test_support::Concat({"\x08", line, "\r\n"}));
}

}  // namespace
}  // namespace quill::test

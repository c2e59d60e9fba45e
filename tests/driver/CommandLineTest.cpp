/*
 * Checks how a command line becomes words and options, in two steps. ParseCommandLine splits the
 * arguments into one mode word, the option words with their values, and the words left over; a
 * callback tells it which options take the next argument as their value. ReadArguments goes on to
 * fill ProgramOptions and puts the first mistake into Problem as text. Both tests walk a table of
 * cases, and SCOPED_TRACE names the arguments of a row that fails.
 */
#include "driver/CommandLine.h"

#include <gtest/gtest.h>

#include "driver/ProgramOptions.h"

namespace quill {
namespace {

using Words = std::vector<std::string>;
using Options = std::vector<OptionWord>;

// In {"view", "--preview", "pcb", "FILE", "-q"} the two options are lifted out in their order,
// view is the first word left and so the mode, and pcb and FILE stay as the rest.
TEST(CommandLineTest, EachArgumentIsOneWordOptionsComeOutWhereverTheyStandAndTheFirstWordLeftIsTheMode) {
  struct Case {
    Words Arguments;
    std::string Mode;
    // An option without a value is written with {}, one that ends in = with an empty string. The
    // difference matters to the reader of the options: --png "needs a value", --png= "needs a file
    // name".
    Options Given;
    Words Rest;
  };
  const Case cases[] = {
      {{}, "", {}, {}},
      {{"", "   \t "}, "", {}, {}},  // arguments of blanks alone are no words
      {{"pcb"}, "pcb", {}, {}},
      {{"  pcb  ", "extra"}, "pcb", {}, {"extra"}},            // blanks at the ends are dropped
      {{"\x01/s\x1f"}, "/s", {}, {}},                          // every byte up to 20h is a blank
      {{"view", "my list.bbs"}, "view", {}, {"my list.bbs"}},  // blanks inside stay
      {{"pcb\t/s"}, "pcb\t/s", {}, {}},
      {{"\x7f!"}, "\x7f!", {}, {}},                  // DEL is no blank
      {{"\xe9t\xe9", "x"}, "\xe9t\xe9", {}, {"x"}},  // bytes from 80h on belong to the word
      {{"\"pcb\""}, "\"pcb\"", {}, {}},              // no quoting of our own
      {{"-q"}, "", {{"-q", {}}}, {}},
      {{"-q", "pcb"}, "pcb", {{"-q", {}}}, {}},
      {{"pcb", "-q"}, "pcb", {{"-q", {}}}, {}},
      {{"view", "--preview", "pcb", "FILE", "-q"}, "view", {{"--preview", {}}, {"-q", {}}}, {"pcb", "FILE"}},
      {{"--wait=5", "-j4", "-j", "2"}, "", {{"--wait", "5"}, {"-j", "4"}, {"-j", "2"}}, {}},
      {{"--png=", "--x=a=b"}, "", {{"--png", ""}, {"--x", "a=b"}}, {}},
      {{"-j"}, "", {{"-j", {}}}, {}},  // the value missing at the end
      {{"pcb-q"}, "pcb-q", {}, {}},    // a dash inside a word is no option
      {{"-", "pcb"}, "pcb", {{"-", {}}}, {}},
      {{"--", "-q"}, "-q", {}, {}},  // "--" ends the options
      {{"-q", "--", "pcb", "--help"}, "pcb", {{"-q", {}}}, {"--help"}},
      {{"pcb", "--", "--", "x"}, "pcb", {}, {"--", "x"}},
      {{"-j", "--", "pcb"}, "pcb", {{"-j", "--"}}, {}},  // a value is taken whatever it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Arguments));
    // Just -j takes the following argument here. So "--wait=5", "-j4", "-j", "2" gives --wait its
    // value from the = sign, splits -j4 after the letter, and lets the second -j consume 2, which
    // leaves no mode word.
    const CommandLine line = ParseCommandLine(c.Arguments, [](std::string_view name) { return name == "-j"; });
    EXPECT_EQ(line.ModeWord, c.Mode);
    EXPECT_EQ(line.Options, c.Given);
    EXPECT_EQ(line.Words, c.Rest);
  }
}

TEST(CommandLineTest, OptionsAreReadByTheirTable) {
  struct Case {
    Words Arguments;
    std::string Problem;  // its start; empty: none
  };
  const Case cases[] = {
      {{"-q", "--quiet", "-h", "--help", "--version", "--preview"}, ""},
      {{"-x"}, "unknown option -x"},
      {{"--HELP"}, "unknown option --HELP"},
      {{"-Q"}, "unknown option -Q"},
      {{"-qv"}, "option -q takes no value"},
      {{"--quiet=yes"}, "option --quiet takes no value"},
      {{"-q", "-x", "-y"}, "unknown option -x"},  // the first problem is said
      {{"--html", "--png=a.png"}, ""},
      {{"--png"}, "option --png needs a value"},
      {{"--png="}, "option --png needs a file name"},
      {{"--html=yes"}, "option --html takes no value"},
      {{"-v", "--verbose", "--backup", "--stdout", "--entries=name", "--entries=counter"}, ""},
      {{"--areas=list.txt", "--areas=-", "-j", "4", "-j16", "--jobs=1", "--wait=0", "--wait=86400"}, ""},
      {{"--entries=names"}, "option --entries takes auto, counter, name or column1, not names"},
      {{"--entries"}, "option --entries needs a value"},
      {{"-j0"}, "option --jobs takes a number from 1 to 1024, not 0"},
      {{"--jobs=four"}, "option --jobs takes a number from 1 to 1024, not four"},
      {{"-j"}, "option -j needs a value"},
      {{"--wait=-1"}, "option --wait takes seconds from 0 to 86400, not -1"},
      {{"--wait=86401"}, "option --wait takes seconds from 0 to 86400, not 86401"},
      {{"--areas="}, "option --areas needs a file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Arguments));
    const ReadCommand command = ReadArguments(c.Arguments);
    EXPECT_EQ(command.Options.Problem.substr(0, c.Problem.size()), c.Problem);
    // The prefix check above passes for any text where c.Problem is empty, so this line is what
    // catches an unexpected problem in a row that expects none.
    EXPECT_EQ(command.Options.Problem.empty(), c.Problem.empty()) << command.Options.Problem;
  }
  // An empty Problem does not show that the values arrived, so these lines read the fields
  // themselves.
  const ProgramOptions all = ReadArguments({"-q", "-h", "--version", "--preview"}).Options;
  EXPECT_TRUE(all.Quiet && all.Help && all.Version && all.Preview);
  const ProgramOptions board = ReadArguments({"-j", "3", "--wait=7", "--areas=-", "--entries=name", "-v"}).Options;
  EXPECT_EQ(board.Jobs, 3);
  EXPECT_EQ(board.WaitSeconds, 7);
  EXPECT_EQ(board.AreasFile, "-");
  EXPECT_EQ(board.Entries, LayoutChoice::Name);
  EXPECT_TRUE(board.Verbose);
  EXPECT_EQ(ReadArguments({"--entries=column1"}).Options.Entries, LayoutChoice::Column1);
  // With no arguments at all, the defaults show.
  EXPECT_EQ(ReadArguments({}).Options.Entries, LayoutChoice::Auto);
  EXPECT_EQ(ReadArguments({}).Options.WaitSeconds, 600);
}

}  // namespace
}  // namespace quill

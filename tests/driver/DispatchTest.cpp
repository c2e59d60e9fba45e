/*
 * Checks which mode a command line starts and what is said when it is refused. ReadArguments
 * splits the line, ChooseMode picks a mode from the mode word and the options, and for a
 * conversion PassOfWord tells from the same word which pass is meant. RefusalLine takes the same
 * two inputs as ChooseMode and gives the text for a refused line. Started folds the chain into one
 * short name that the table of cases can compare.
 */
#include "driver/Dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/ProgramOptions.h"

namespace quill {
namespace {

// The mode a command line starts, named as the cases below write it.
std::string Started(const std::vector<std::string>& arguments) {
  const ReadCommand command = ReadArguments(arguments);
  switch (ChooseMode(command.Line.ModeWord, command.Options)) {
    // Both refusals give the same name, so the table does not tell a bad option from a bad word;
    // the RefusalLine test below does that by the text.
    case Mode::BadOption:
    case Mode::BadWord:
      return "refused;";
    case Mode::Usage:
      return "usage;";
    case Mode::Version:
      return "version;";
    case Mode::Setup:
      return "setup;";
    case Mode::Help:
      return "help;";
    case Mode::View:
      return "view;";
    case Mode::Site:
      return "site;";
    // A conversion leaves the switch, since the mode alone does not say which pass is meant.
    case Mode::Conversion:
      break;
  }
  switch (PassOfWord(command.Line.ModeWord)) {
    case ListPass::MarkAndColours:
      return "pcb conversion;";
    case ListPass::Strip:
      return "strip;";
    // The pass for a conversion whose word is neither pcb nor strip, as when there are no words at
    // all.
    case ListPass::Mark:
      break;
  }
  return "plain conversion;";
}

// The rows fix an order of precedence. An unknown option refuses the line even beside --help, as
// in {"--help", "-x"}. Next, --help wins over --version and over an unknown word, so {"veiw",
// "--help"} gives the usage, and --version wins over a mode such as /s. After that the first word
// decides, and an option that does not belong to its mode refuses the line, as --preview does with
// pcb.
TEST(DispatchTest, FirstWordPicksExactlyOneMode) {
  struct Case {
    std::vector<std::string> Arguments;
    const char* Mode;
  };
  const Case cases[] = {
      {{}, "plain conversion;"},
      {{""}, "plain conversion;"},
      {{"pcb"}, "pcb conversion;"},
      {{" pcb"}, "pcb conversion;"},
      {{"PCB"}, "pcb conversion;"},  // as the help screen writes it
      {{"Pcb"}, "pcb conversion;"},
      {{"pcbx"}, "refused;"},  // a typo changes nothing
      {{"strip"}, "strip;"},
      {{"STRIP", "--backup", "--entries=counter"}, "strip;"},
      {{"strips"}, "refused;"},
      {{"pcb\t/s"}, "refused;"},  // one argument is one word
      {{"veiw"}, "refused;"},
      {{"files"}, "refused;"},
      {{"/s"}, "setup;"},
      {{"/S"}, "setup;"},
      {{"/s", "x"}, "setup;"},
      {{"\t/s\t"}, "setup;"},
      {{"/sx"}, "refused;"},
      {{"/x"}, "refused;"},
      {{"x", "/s"}, "refused;"},
      {{"?"}, "help;"},
      {{"/?"}, "help;"},  // the help switch of Windows programs
      {{"?", "pcb"}, "help;"},
      {{"??"}, "refused;"},
      {{"?x"}, "refused;"},
      {{"'?'"}, "refused;"},  // cmd passes the quotes on: no conversion
      {{"view"}, "view;"},
      {{"/V"}, "view;"},
      {{"VIEW", "pcb"}, "view;"},
      {{"viewer"}, "refused;"},
      {{"--help"}, "usage;"},
      {{"-h"}, "usage;"},
      {{"--version"}, "version;"},
      {{"--version", "pcb"}, "version;"},
      {{"pcb", "--help"}, "usage;"},
      {{"veiw", "--help"}, "usage;"},
      {{"--version", "--help"}, "usage;"},
      {{"/s", "--version"}, "version;"},
      {{"-q"}, "plain conversion;"},
      {{"--quiet", "pcb"}, "pcb conversion;"},
      {{"pcb", "-q"}, "pcb conversion;"},
      {{"-q", "/s"}, "setup;"},
      {{"-q", "?"}, "help;"},
      {{"-", "pcb"}, "refused;"},
      {{"-v", "--bogus"}, "refused;"},
      {{"--HELP"}, "refused;"},
      {{"pcb", "-Q"}, "refused;"},
      {{"--help", "-x"}, "refused;"},
      {{"--", "-q"}, "refused;"},
      {{"-q", "--", "pcb"}, "pcb conversion;"},
      {{"view", "--preview"}, "view;"},
      {{"--preview"}, "refused;"},
      {{"pcb", "--preview"}, "refused;"},
      {{"/s", "--preview"}, "refused;"},
      {{"view", "--html"}, "view;"},
      {{"--png=x.png", "/v"}, "view;"},
      {{"pcb", "--html"}, "refused;"},
      {{"--png=x.png"}, "refused;"},
      {{"pcb", "--backup", "-v", "-j", "2", "--stdout", "--wait=5", "--areas=-"}, "pcb conversion;"},
      {{"--entries=name"}, "plain conversion;"},
      {{"view", "--preview", "--entries=name"}, "view;"},
      {{"view", "--backup"}, "refused;"},
      {{"/s", "--entries=name"}, "refused;"},
      {{"site", "out"}, "site;"},
      {{"SITE", "out", "pcb", "--areas=-", "--title=Board", "-j", "2", "--entries=name", "-q"}, "site;"},
      {{"site", "out", "--html"}, "refused;"},
      {{"site", "out", "--backup"}, "refused;"},
      {{"--title=Board"}, "refused;"},
      {{"view", "--areas=-"}, "refused;"},
      {{"sites"}, "refused;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Arguments));
    // Started returns a std::string, so this compares the text and not the pointer in c.Mode.
    EXPECT_EQ(Started(c.Arguments), c.Mode);
  }
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

TEST(DispatchTest, ARefusalNamesTheWordOrTheOption) {
  // Goes to RefusalLine without asking ChooseMode, so the function has to find the reason from the
  // word and the options by itself.
  const auto line = [](const std::vector<std::string>& arguments) {
    const ReadCommand command = ReadArguments(arguments);
    return RefusalLine(command.Line.ModeWord, command.Options);
  };
  EXPECT_EQ(line({"veiw"}),
            "unknown word veiw: no mode and no such area (the modes are pcb, strip, /s, ?, view, site; quill --help "
            "lists them)");
  EXPECT_EQ(line({"-x"}), "unknown option -x (quill --help lists the options)");
  // A known option in the wrong mode: the line names where it works and shows a sample command.
  EXPECT_EQ(line({"pcb", "--preview"}), "--preview works only with view (quill view [pcb] --preview [FILE])");
  EXPECT_EQ(line({"pcb", "--title=x"}), "--title works only with site (quill site OUT --title [AREA...])");
  EXPECT_EQ(line({"view", "--areas=x"}), "--areas works only with a conversion or site (quill [pcb] --areas)");
  // An accepted line gives an empty text.
  EXPECT_EQ(line({"pcb"}), "");
}

}  // namespace
}  // namespace quill

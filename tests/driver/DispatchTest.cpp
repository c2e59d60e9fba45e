#include "driver/Dispatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/CommandLine.h"

namespace quill {
namespace {

// What a run started, as the recording actions saw it.
std::string Started(const std::vector<std::string>& arguments) {
  std::string started;
  ModeActions actions;
  actions.RefuseOption = [&] {
    started += "refused;";
    return 2;
  };
  actions.RunSetup = [&] {
    started += "setup;";
    return 0;
  };
  actions.ShowHelp = [&] {
    started += "help;";
    return 0;
  };
  actions.ShowUsage = [&] {
    started += "usage;";
    return 0;
  };
  actions.ShowVersion = [&] {
    started += "version;";
    return 0;
  };
  actions.RunConversion = [&](bool pcbMode) {
    started += pcbMode ? "pcb conversion;" : "plain conversion;";
    return 0;
  };
  const CommandLine line = ParseCommandLine(JoinCommandTail(arguments));
  Dispatch(line.ModeWord, ReadOptions(line.Options), actions);
  return started;
}

TEST(DispatchTest, FirstWordPicksExactlyOneMode) {
  struct Case {
    std::vector<std::string> Arguments;
    const char* Mode;
  };
  const Case cases[] = {
      {{}, "plain conversion;"},
      {{""}, "plain conversion;"},
      {{"pcb"}, "pcb conversion;"},
      {{"pcb", "more", "words"}, "pcb conversion;"},
      {{" pcb"}, "pcb conversion;"},
      {{"pcb\t/s"}, "pcb conversion;"},
      {{"PCB"}, "plain conversion;"},
      {{"Pcb"}, "plain conversion;"},
      {{"pcbx"}, "plain conversion;"},
      {{"/s"}, "setup;"},
      {{"/s", "x"}, "setup;"},
      {{"/s x"}, "setup;"},
      {{"\t/s\tpcb"}, "setup;"},
      {{"/S"}, "plain conversion;"},
      {{"/sx"}, "plain conversion;"},
      {{"x", "/s"}, "plain conversion;"},
      {{"?"}, "help;"},
      {{"?", "pcb"}, "help;"},
      {{"??"}, "plain conversion;"},
      {{"?x"}, "plain conversion;"},
      {{"--help"}, "usage;"},
      {{"-h"}, "usage;"},
      {{"--version"}, "version;"},
      {{"--version", "pcb"}, "version;"},
      {{"pcb", "--help"}, "usage;"},
      {{"--version", "--help"}, "usage;"},
      {{"/s", "--version"}, "version;"},
      {{"-q"}, "plain conversion;"},
      {{"--quiet", "pcb"}, "pcb conversion;"},
      {{"pcb", "-q"}, "pcb conversion;"},
      {{"-q", "/s"}, "setup;"},
      {{"-q", "?"}, "help;"},
      {{"-", "pcb"}, "refused;"},
      {{"-v"}, "refused;"},
      {{"--HELP"}, "refused;"},
      {{"pcb", "-Q"}, "refused;"},
      {{"--help", "-x"}, "refused;"},
      {{"--", "-q"}, "plain conversion;"},
      {{"-q", "--", "pcb"}, "pcb conversion;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Arguments));
    EXPECT_EQ(Started(c.Arguments), c.Mode);
  }
}

}  // namespace
}  // namespace quill

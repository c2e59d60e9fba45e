#include "driver/CommandLine.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

using Words = std::vector<std::string>;

TEST(CommandLineTest, OptionsComeOutWhereverTheyStandAndTheFirstWordLeftIsTheMode) {
  struct Case {
    std::string Tail;
    std::string Mode;
    Words Options;
    Words Rest;
  };
  const Case cases[] = {
      {"", "", {}, {}},
      {"   \t ", "", {}, {}},
      {"pcb", "pcb", {}, {}},
      {"  pcb  extra", "pcb", {}, {"extra"}},
      {"\tpcb\t/s", "pcb", {}, {"/s"}},
      {"\x01/s\x1f", "/s", {}, {}},              // every byte up to 20h separates
      {std::string("a\0b", 3), "a", {}, {"b"}},  // 00h too
      {"\x7f!", "\x7f!", {}, {}},                // DEL is no separator
      {"\xe9t\xe9 x", "\xe9t\xe9", {}, {"x"}},   // bytes from 80h on belong to the word
      {"\"pcb\"", "\"pcb\"", {}, {}},            // no quoting
      {"-q", "", {"-q"}, {}},
      {"-q pcb", "pcb", {"-q"}, {}},
      {"pcb -q", "pcb", {"-q"}, {}},
      {"view --preview pcb FILE -q", "view", {"--preview", "-q"}, {"pcb", "FILE"}},
      {"-x\t--help\x01?", "?", {"-x", "--help"}, {}},
      {"pcb-q", "pcb-q", {}, {}},  // a dash inside a word is no option
      {"- pcb", "pcb", {"-"}, {}},
      {"-- -q", "-q", {}, {}},  // "--" ends the options
      {"-q -- pcb --help", "pcb", {"-q"}, {"--help"}},
      {"pcb -- -- x", "pcb", {}, {"--", "x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Tail));
    const CommandLine line = ParseCommandLine(c.Tail);
    EXPECT_EQ(line.ModeWord, c.Mode);
    EXPECT_EQ(line.Options, c.Options);
    EXPECT_EQ(line.Words, c.Rest);
  }
}

TEST(CommandLineTest, ArgumentsAreJoinedWithSingleSpaces) {
  EXPECT_EQ(JoinCommandTail({}), "");
  EXPECT_EQ(JoinCommandTail({"pcb"}), "pcb");
  EXPECT_EQ(JoinCommandTail({"/s", "a b"}), "/s a b");
  // An empty first argument still leaves its separator, so the word is the next one.
  EXPECT_EQ(JoinCommandTail({"", "pcb"}), " pcb");
  EXPECT_EQ(ParseCommandLine(JoinCommandTail({"", "pcb"})).ModeWord, "pcb");
}

}  // namespace
}  // namespace quill

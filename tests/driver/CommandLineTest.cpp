#include "driver/CommandLine.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(CommandLineTest, FirstParameterIsTheFirstWordBetweenControlCharactersAndBlanks) {
  struct Case {
    std::string Tail;
    std::string First;
  };
  const Case cases[] = {
      {"", ""},
      {"   \t ", ""},
      {"pcb", "pcb"},
      {"  pcb  extra", "pcb"},
      {"\tpcb\t/s", "pcb"},
      {"\x01/s\x1f", "/s"},            // every byte up to 20h separates
      {std::string("a\0b", 3), "a"},  // 00h too
      {"\x7f!", "\x7f!"},             // DEL is no separator
      {"\xe9t\xe9 x", "\xe9t\xe9"},    // bytes from 80h on belong to the word
      {"\"pcb\"", "\"pcb\""},          // no quoting
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Tail));
    EXPECT_EQ(FirstParameter(c.Tail), c.First);
  }
}

TEST(CommandLineTest, ArgumentsAreJoinedWithSingleSpaces) {
  EXPECT_EQ(JoinCommandTail({}), "");
  EXPECT_EQ(JoinCommandTail({"pcb"}), "pcb");
  EXPECT_EQ(JoinCommandTail({"/s", "a b"}), "/s a b");
  // An empty first argument still leaves its separator, so the word is the next one.
  EXPECT_EQ(JoinCommandTail({"", "pcb"}), " pcb");
  EXPECT_EQ(FirstParameter(JoinCommandTail({"", "pcb"})), "pcb");
}

}  // namespace
}  // namespace quill

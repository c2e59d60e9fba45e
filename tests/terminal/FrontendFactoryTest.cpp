/*
 * Checks WantsTerminal over a table: output that is no terminal loses whatever TERM says, and on a
 * terminal only the exact word dumb does. An unset, empty or unknown TERM still takes the
 * terminal, and dumb-ish shows that the whole value counts.
 */
#include "terminal/FrontendFactory.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quill {
namespace {

TEST(FrontendFactory, TakesTheTerminalUnlessOutputIsNoneOrTermIsDumb) {
  const struct {
    bool OutputIsTerminal;
    std::optional<std::string> Term;
    bool Expected;
  } rows[] = {
      {true, "xterm-256color", true}, {true, std::nullopt, true}, {true, "", true},
      {true, "quill-unknown", true},  {true, "dumb", false},      {false, "xterm", false},
      {false, std::nullopt, false},   {true, "dumb-ish", true},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(WantsTerminal(row.OutputIsTerminal, row.Term), row.Expected)
        << row.OutputIsTerminal << " " << row.Term.value_or("(unset)");
  }
}

}  // namespace
}  // namespace quill

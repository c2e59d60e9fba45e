// What the terminal's terminfo entry says about it, as the renderer takes it.

#include <gtest/gtest.h>

#include "platform/Terminfo.h"
#include "terminal/TerminalFrontend.h"

namespace quill {
namespace {

// Set is an input here: it is handed to TerminalTraitsFor and not checked afterwards. Only the
// colour mode and the erase flag are expected results.
struct TraitsCase {
  const char* Term;
  Charset Set;
  ColourMode Colours;
  bool BackColourErase;
};

TEST(TerminalTraitsTest, BackColourEraseOnlyWhereTheEntryAnnouncesIt) {
  const TraitsCase cases[] = {
      {"xterm-256color", Charset::Utf8, ColourMode::Xterm256, true},
      {"linux", Charset::Utf8, ColourMode::Ansi16, true},
      {"tmux-256color", Charset::Utf8, ColourMode::Xterm256, false},
      {"screen", Charset::Utf8, ColourMode::Ansi16, false},
      {"ansi", Charset::Cp437, ColourMode::AnsiSys, false},
      {"pcansi", Charset::Cp437, ColourMode::AnsiSys, false},
  };
  for (const TraitsCase& c : cases) {
    const std::optional<TerminfoEntry> entry = TerminfoEntry::Load(c.Term);
    // A missing entry fails the test, unlike a skip, but the loop goes on so that the other
    // terminals are still checked.
    if (!entry) {
      ADD_FAILURE() << "no terminfo entry for " << c.Term << " (ncurses-base and ncurses-term have them)";
      continue;
    }
    const TerminalTraits traits = TerminalTraitsFor(c.Term, nullptr, entry, c.Set);
    EXPECT_EQ(traits.Colours, c.Colours) << c.Term;
    EXPECT_EQ(traits.BackColourErase, c.BackColourErase) << c.Term;
  }
  // The name alone must not earn the flag: xterm-256color has it above through its entry, while a
  // known name without an entry gets false.
  EXPECT_FALSE(TerminalTraitsFor("xterm", nullptr, std::nullopt).BackColourErase) << "no entry, no erase";
}

}  // namespace
}  // namespace quill

/*
 * Loads terminal descriptions by name, by TERM and from a made-up database, and checks what
 * lookups give for present, absent and cancelled capabilities. Tests that need a system entry skip
 * when the machine has none, while those on the MadeUpTerminals fixture require theirs to load.
 */
#include "platform/Terminfo.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/MadeUpTerminals.h"

namespace quill {
namespace {

using test_support::MadeUpTerminals;
using test_support::ScopedEnvironment;

TEST(Terminfo, LoadsXterm) {
  const auto xterm = TerminfoEntry::Load("xterm");
  if (!xterm) GTEST_SKIP() << "no xterm entry in the terminfo database";
  EXPECT_EQ(xterm->String("kcuu1"), "\x1bOA");
  EXPECT_EQ(xterm->Number("colors"), 8);
  EXPECT_EQ(xterm->String("no-such-capability"), std::nullopt);
  // An absent number reads as -1, an absent string as nullopt.
  EXPECT_EQ(xterm->Number("no-such-capability"), -1);
  EXPECT_EQ(xterm->Number("kcuu1"), -1);  // a string capability has no number
}

// Two failed loads come first on purpose: they must not spoil the load that follows in the same
// process.
TEST(Terminfo, MissingTerminalYieldsNothingAndLaterLoadsWork) {
  EXPECT_EQ(TerminfoEntry::Load("quill-no-such-terminal"), std::nullopt);
  EXPECT_EQ(TerminfoEntry::Load(""), std::nullopt);
  const auto xterm = TerminfoEntry::Load("xterm");
  if (!xterm) GTEST_SKIP() << "no xterm entry in the terminfo database";
  EXPECT_EQ(xterm->String("kcuu1"), "\x1bOA");
}

TEST(Terminfo, LoadWithoutANameUsesTerm) {
  // Loading by name first separates a machine without the entry, which skips, from a failure to
  // use TERM.
  if (!TerminfoEntry::Load("xterm-256color")) GTEST_SKIP() << "no xterm-256color entry";
  ScopedEnvironment term("TERM", "xterm-256color");
  const auto entry = TerminfoEntry::Load();
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->Number("colors"), 256);
}

TEST_F(MadeUpTerminals, EntriesOfADatabaseNamedByTerminfo) {
  const auto entry = TerminfoEntry::Load("quill-ten");
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->Number("colors"), 16);
  EXPECT_EQ(entry->String("kf1"), "\x1bp");
}

TEST_F(MadeUpTerminals, CancelledCapabilityIsAbsent) {
  const auto entry = TerminfoEntry::Load("quill-cancelled");
  ASSERT_TRUE(entry.has_value());
  // Cancelling hides this one capability; kf1 of the same entry still reads.
  EXPECT_EQ(entry->String("kcuu1"), std::nullopt);
  EXPECT_EQ(entry->String("kf1"), "\x1bp");
}

}  // namespace
}  // namespace quill

#include <gtest/gtest.h>

#include "support/MadeUpTerminals.h"
#include "terminal/FrontendFactory.h"

namespace quill {
namespace {

using test_support::ScopedEnvironment;

// Each variable reaches the chooser in its own place: a TERM taken for the
// override, or the other way round, gives another set in these rows.
TEST(ProcessCharsetTest, TermAndOverrideComeFromTheirOwnVariables) {
  struct Case {
    const char* Term;
    const char* Override;
    Charset Expected;
    const char* PrintedBlock;  // how printed text shows the full block, DBh
  };
  const Case cases[] = {
      {"xterm", nullptr, Charset::Utf8, "\u2588"}, {"ansi", nullptr, Charset::Cp437, "\xDB"},
      {"ansi", "utf-8", Charset::Utf8, "\u2588"},  {"xterm", "ascii", Charset::Ascii, "#"},
      {"xterm", "cp437", Charset::Cp437, "\xDB"},  {nullptr, nullptr, Charset::Utf8, "\u2588"},
  };
  const ScopedEnvironment locale("LC_ALL", "C.UTF-8");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.Term ? c.Term : "(unset)") << " / " << (c.Override ? c.Override : "(unset)"));
    const ScopedEnvironment term("TERM", c.Term);
    const ScopedEnvironment wanted("QUILL_CHARSET", c.Override);
    EXPECT_EQ(ProcessCharset().Kind, c.Expected);
    EXPECT_EQ(PrintedGlyphEncoding().BytesOf(0xDB), c.PrintedBlock);
  }
}

}  // namespace
}  // namespace quill

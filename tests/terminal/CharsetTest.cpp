/*
 * Runs ChooseCharset over a table of codeset, TERM and override, and compares both the kind and
 * the codeset name of the result. The rows fix the order of precedence: a known override first,
 * then a PC-ANSI TERM, then the codeset of the locale.
 */
#include "terminal/Charset.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(CharsetTest, ChoiceFromTheCodesetTermAndOverride) {
  struct Case {
    const char* Codeset;
    const char* Term;
    const char* Override;
    CharsetChoice Expected;
  };
  const CharsetChoice utf8{Charset::Utf8, {}};
  const CharsetChoice cp437{Charset::Cp437, {}};
  const CharsetChoice ascii{Charset::Ascii, {}};
  // Rows that differ in one field show which input decides: ISO-8859-1 is eight-bit under xterm
  // but CP437 under ansi.sys. In the last row latin1 is no known override, so the name that comes
  // back is ISO-8859-15 from the locale.
  const Case cases[] = {
      {"UTF-8", "xterm-256color", "", utf8},
      {"utf8", "xterm", "", utf8},
      {"ANSI_X3.4-1968", "xterm", "", utf8},  // glibc's C and POSIX locales
      {"US-ASCII", "xterm", "", utf8},
      {"", "", "", utf8},  // no locale at all
      {"ISO-8859-1", "xterm", "", {Charset::EightBit, "ISO-8859-1"}},
      {"KOI8-R", "linux", "", {Charset::EightBit, "KOI8-R"}},
      {"IBM437", "xterm", "", cp437},
      {"CP437", "screen", "", cp437},
      {"UTF-8", "ansi", "", cp437},
      {"UTF-8", "pcansi", "", cp437},
      {"ISO-8859-1", "ansi.sys", "", cp437},
      {"UTF-8", "syncterm", "", cp437},
      {"UTF-8", "ansi-bbs", "", cp437},
      {"UTF-8", "cons25", "", cp437},
      {"UTF-8", "cons25l1", "", utf8},  // the Latin-1 console of the BSDs is no PC-ANSI one
      {"UTF-8", "ansi-m", "", utf8},
      {"UTF-8", "xterm", "cp437", cp437},
      {"UTF-8", "xterm", "IBM437", cp437},
      {"UTF-8", "xterm", "ascii", ascii},
      {"ISO-8859-1", "xterm", "ASCII", ascii},
      {"ISO-8859-1", "ansi", "utf-8", utf8},  // the override before TERM and the locale
      {"IBM437", "xterm", "UTF8", utf8},
      {"UTF-8", "ansi", "klingon", cp437},  // an unknown override is not looked at
      {"ISO-8859-15", "xterm", "latin1", {Charset::EightBit, "ISO-8859-15"}},
  };
  for (const Case& c : cases) {
    // Names the inputs, since the checks below print only the results.
    SCOPED_TRACE(testing::Message() << c.Codeset << " / " << c.Term << " / " << c.Override);
    const CharsetChoice choice = ChooseCharset(c.Codeset, c.Term, c.Override);
    EXPECT_EQ(choice.Kind, c.Expected.Kind);
    EXPECT_EQ(choice.Codeset, c.Expected.Codeset);
  }
}

}  // namespace
}  // namespace quill

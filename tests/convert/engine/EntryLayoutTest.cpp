#include "convert/engine/EntryLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace quill {
namespace {

struct HeadCase {
  std::string Line;
  bool Counter;
  bool Name;
  bool Column1;
};

TEST(SeparatorPassTest, EntryHeadOfEachLayout) {
  const std::string longName = std::string(251, 'a') + ".lha";
  const std::string tooLong = std::string(252, 'a') + ".lha";
  ASSERT_EQ(longName.size(), MaxFileNameLength);
  EXPECT_TRUE(IsEntryHead(longName, EntryLayout::Name));
  EXPECT_TRUE(IsEntryHead(longName + " x", EntryLayout::Name));
  EXPECT_FALSE(IsEntryHead(tooLong, EntryLayout::Name));
  std::string manyCodes;
  while (manyCodes.size() < RuleLookahead) manyCodes += "\x1B[0m";
  const HeadCase cases[] = {
      {"FOO.ZIP      [00] Foo game", true, true, true},
      {"FOO.ZIP  Foo game", false, true, true},
      {"FOO.ZIP", false, true, true},  // the name alone
      {"AUTOBOOT.WS  ", false, true, true},
      {"A.B\tdesc", false, true, true},
      {"AmigaFax1_42.lha   502K Fax package", false, true, true},
      {"foo.tar.gz x", false, true, true},
      {"gcc-c++.lha", false, true, true},
      {"MY_(1)~$.{A}-@ x", false, true, true},
      {"CAF\x82.TXT caf\xC3\xA9", false, true, true},  // CP437's accented letters
      {"1WOLF3D.ZIP   [0]  Wolfenstein", false, true, true},
      // Names without an extension, and what a DESCRIPT.ION or a dated list has.
      {"README  no dot", false, false, true},
      {"MAKEFILE", false, false, true},
      {"games  the directory", false, false, true},
      {"readme.txt Read me first", false, true, true},
      {"FILE.ZIP,12345,01-02-93", false, false, true},
      {"Files:   70", false, false, true},
      {"path:\\x.y", false, false, true},
      {"e.g., this", false, false, true},
      {"\xE0lpha.txt", false, true, true},  // from E0h on the PC's letters again
      {"\xFE New", false, false, true},
      // Coloured heads: the codes they begin with are passed over.
      {"\x1B[1;33mFOO.ZIP  Foo", false, false, true},
      {"\x1B[0m\x1B[33m@X0Fname", false, false, true},
      {"@X0EREADME", false, false, true},
      // A PCBoard code is no part of a name: a pcb run makes an ANSI sequence of it.
      {"@X0EFOO.ZIP x", false, false, true},
      {"FOO@X0E.ZIP x", false, false, true},
      {"FOO.ZIP@X07 x", false, false, true},
      {"@X1fREADME", false, false, true},
      {"\x1B[mx", false, false, true},
      {"\x1B[2Jname", false, false, false},  // no colour code
      {"@X0", false, false, true},           // no code: text like any other
      {"@Xanadu", false, false, true},       // text, not a code
      {"\x1B[36;1m", false, false, false},
      {"\x1B[36;1m-=-=-", false, false, false},
      {manyCodes + "NAME", false, false, false},  // past the bytes a rule looks at
      // Rules: three or more of - = _ * ~ # . + make no entry.
      {"-------------------", false, false, false},
      {"===", false, false, false},
      {"*** NEW ***", false, false, false},
      {"~~~~ News ~~~~", false, false, false},
      {"... more", false, false, false},
      {"___", false, false, false},
      {"#.#", false, true, false},
      {"-- x", false, false, true},  // two are no rule
      {"**ZONE**", false, false, true},
      {"#1 game", false, false, true},
      {".profile x", false, false, true},
      // Blanks, controls, marks, box and shade bytes.
      {" FOO.ZIP  indented", false, false, false},
      {"\tFOO.ZIP", false, false, false},
      {"\x08"
       "FOO.ZIP  marked as text",
       false, false, false},
      {"+\xFF"
       "FOO.ZIP  marked as continuation",
       false, false, false},
      {"+ extra.", false, false, false},
      {"\xFFx", false, false, false},
      {"\x7Fx", false, false, false},
      {"\x01x", false, false, false},
      {"\xB0\xB1\xB2 x", false, false, false},
      {"\xC4\xC4 Games", false, false, false},
      {"\xDA\xC4 Tools", false, false, false},
      {"\xDB\xDF", false, false, false},
      {"\xAF x", false, false, true},
      {"", false, false, false},
      {"FOO.  x", false, false, true},
      {"FOO.ZIP:", false, false, true},
      {"FOO.ZIP\xFFx", false, false, true},
      {"FOO.ZIP[00] x", false, false, true},
      {"Windows              Clip Art             Files:   70", false, false, true},
  };
  for (const HeadCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Line));
    EXPECT_EQ(IsEntryHead(c.Line, EntryLayout::Counter), c.Counter);
    EXPECT_EQ(IsEntryHead(c.Line, EntryLayout::Name), c.Name);
    EXPECT_EQ(IsEntryHead(c.Line, EntryLayout::Column1), c.Column1);
  }
}

}  // namespace
}  // namespace quill

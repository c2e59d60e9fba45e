#include "driver/HelpScreen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "driver/ProgramOptions.h"
#include "screen/ScreenDump.h"
#include "support/HeadlessFrontend.h"
#include "support/RowAttrs.h"
#include "support/VirtualClock.h"
#include "view/PngPicture.h"

namespace quill {
namespace {

struct ExpectedRow {
  std::string Text;
  std::string Attrs;  // as RowAttrs gives them
};

// Reads the snapshot fixture; attribute runs "0E*3" become "0E 0E 0E".
std::map<int, ExpectedRow> LoadSnapshot(const std::string& name) {
  // The path starts at the source directory set by the build, so the test can be run from any
  // working directory.
  std::ifstream in(std::string(QUILL_SOURCE_DIR) + "/tests/driver/fixtures/" + name);
  // An ASSERT cannot be used in a function that returns a value. When the file cannot be opened
  // the map stays empty, and ExpectRowsAsSnapshot stops on that.
  EXPECT_TRUE(in.good()) << name;
  std::map<int, ExpectedRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string kind;
    int row = 0;
    fields >> kind >> row;
    std::string rest;
    std::getline(fields, rest);
    // Only the one space after the row number is dropped. Further spaces belong to the screen
    // text, which may be indented.
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    // A row has its text and its attributes on separate lines, which fill the same map entry in
    // either order. Any kind other than "text" is read as attributes.
    if (kind == "text") {
      rows[row].Text = rest;
    } else {
      std::istringstream runs(rest);
      std::string run;
      std::string attrs;
      while (runs >> run) {
        // A run is two hex digits, one separating character and a count: for "0E*3", the digits
        // are "0E" and the count starts at position 3.
        const std::string hex = run.substr(0, 2);
        const int count = std::stoi(run.substr(3));
        for (int at = 0; at < count; ++at) attrs += (attrs.empty() ? "" : " ") + hex;
      }
      rows[row].Attrs = attrs;
    }
  }
  return rows;
}

std::string Trimmed(std::string text) {
  // For a text of blanks alone, the search returns npos, and adding 1 wraps to 0, so everything is
  // erased. For "ab  " it finds position 1 and erases from 2.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

const std::string BlankAttrs = [] {
  std::string attrs = "07";
  // The string already holds column 1, so the loop starts at 2 and the row ends up with one
  // attribute per column.
  for (int column = 2; column <= ScreenModel::Columns; ++column) attrs += " 07";
  return attrs;
}();

class HelpScreenTest : public ::testing::Test {
 protected:
  void ExpectRowsAsSnapshot(int lastRow) {
    const std::map<int, ExpectedRow> snapshot = LoadSnapshot("help_screen.txt");
    ASSERT_FALSE(snapshot.empty());
    for (int row = 1; row <= lastRow; ++row) {
      SCOPED_TRACE(row);
      const auto expected = snapshot.find(row);
      // A row that the fixture leaves out must be blank and light grey. Only the screen's side is
      // trimmed, so text in the fixture must not end in spaces.
      EXPECT_EQ(Trimmed(RowText(console.Screen(), row)), expected == snapshot.end() ? "" : expected->second.Text);
      EXPECT_EQ(RowAttrs(console.Screen(), row), expected == snapshot.end() ? BlankAttrs : expected->second.Attrs);
    }
  }
  // Something on the screen before, so the test sees that it is cleared.
  void DirtyTheScreen() {
    console.SetForeground(12);
    for (int row = 1; row <= ScreenModel::Rows; ++row) {
      console.MoveTo(1, row);
      console.WriteText("#####");
    }
    // Colour 12 was only for the dirt; the tests expect to find 7 as the current attribute
    // afterwards.
    console.SetForeground(7);
  }

  HeadlessFrontend frontend;
  VirtualClock clock;
  TextConsole console{frontend, clock};
};

TEST_F(HelpScreenTest, MatchesTheSnapshotCellForCell) {
  DirtyTheScreen();
  ShowHelpScreen(console);
  ExpectRowsAsSnapshot(ScreenModel::Rows);
  EXPECT_EQ(console.CursorColumn(), 1);
  EXPECT_EQ(console.CursorRow(), 8);
  EXPECT_EQ(console.CurrentAttr(), 7);
  EXPECT_EQ(frontend.KeysLeft(), 0u);  // it reads no key (an empty script would throw)
}

// The option lines come from the table that reads the options, so --help
// cannot lag behind it: each option once, with its short form and value.
TEST(UsageTextTest, ListsEveryOptionOfTheTableWithItsShortFormAndValue) {
  const QuillPaths paths{"/home/op/.config/quill/quill.cfg", "/srv/\xc3\xa9t\xc3\xa9\x1b[2J/files.2", true};
  const std::string text = UsageText(paths);
  EXPECT_EQ(text.rfind("Usage: quill ", 0), 0u) << text;
  for (const OptionHelp& option : OptionHelpList()) {
    SCOPED_TRACE(std::string(option.Long));
    // Appended piece by piece: g++ 12 -O2 warns of a bogus overlap in "  " + std::string.
    std::string start = "  ";
    start += option.Short;
    start += option.Short.empty() ? "    " : ", ";
    start += option.Long;
    if (!option.ValueName.empty()) {
      start += '=';
      start += option.ValueName;
    }
    start += ' ';
    const std::size_t at = text.find("\n" + start);
    ASSERT_NE(at, std::string::npos) << text;
    const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    EXPECT_NE(line.find(option.Line), std::string::npos) << line;
    EXPECT_EQ(text.find("\n" + start, at + 1), std::string::npos) << "listed twice";
  }
  EXPECT_NE(text.find("\n  -j, --jobs=N "), std::string::npos) << text;
  EXPECT_NE(text.find("\n      --entries=counter|name "), std::string::npos) << text;
  EXPECT_EQ(text.find("(not in this build)") != std::string::npos, !PngPicturesBuiltIn()) << text;
  // The files in use, a control byte in a name escaped.
  for (const char* needed : {"Settings file: /home/op/.config/quill/quill.cfg",
                             "Working file:  /srv/\xc3\xa9t\xc3\xa9\\033[2J/files.2", "QUILL_ROOT", "man quill"}) {
    EXPECT_NE(text.find(needed), std::string::npos) << needed << "\n" << text;
  }
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_TRUE(text.ends_with("\n"));
}

}  // namespace
}  // namespace quill

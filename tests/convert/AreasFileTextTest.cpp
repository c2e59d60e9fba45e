#include "convert/AreasFileText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "convert/AreaList.h"
#include "platform/Utf8Path.h"
#include "text/Utf8.h"

namespace quill {
namespace {

using namespace std::string_literals;

// "/bbs/Übersicht" and a line with a character past U+FFFF, CR LF, a
// comment and blanks around, and a line with a title, as each tool would
// write the same text.
const std::string Text =
    "  /bbs/\xC3\x9C"
    "bersicht\t\r\n# old\r\n\t/bbs/\xF0\x9F\x8E\xAE games \r\n/bbs/demos \t Sch\xC3\xB6ne Demos\r\n";

std::string Utf16(const std::string& utf8, bool bigEndian) {
  std::string units = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  std::u32string characters;
  for (std::string_view rest = utf8; !rest.empty();) {
    const Utf8Step step = DecodeUtf8(rest);
    characters += step.CodePoint;
    rest.remove_prefix(step.Length);
  }
  const auto put = [&](char32_t unit) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    units += bigEndian ? std::string{high, low} : std::string{low, high};
  };
  for (const char32_t character : characters) {
    if (character < 0x10000) {
      put(character);
    } else {
      put(0xD800 + ((character - 0x10000) >> 10));
      put(0xDC00 + ((character - 0x10000) & 0x3FF));
    }
  }
  return units;
}

TEST(AreasFileTextTest, EveryEncodingGivesTheSamePathsAndTitles) {
  const std::vector<std::filesystem::path> expected{PathFromUtf8("/bbs/\xC3\x9C"
                                                                 "bersicht"),
                                                    PathFromUtf8("/bbs/\xF0\x9F\x8E\xAE games"),
                                                    PathFromUtf8("/bbs/demos")};
  const std::vector<std::string> titles{"", "", "Sch\xC3\xB6ne Demos"};
  struct Case {
    const char* Name;
    std::string Bytes;
  };
  const Case cases[] = {
      {"UTF-8", Text},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + Text},
      {"UTF-16 LE", Utf16(Text, false)},
      {"UTF-16 BE", Utf16(Text, true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(DecodedAreasText(c.Bytes), Text);
    for (const NameBytesFrom from : {NameBytesFrom::File, NameBytesFrom::Console}) {
      EXPECT_EQ(ReadAreaLines(c.Bytes, from), expected);
      std::vector<std::string> read;
      for (const TitledAreaLine& area : ReadTitledAreaLines(c.Bytes, from)) read.push_back(area.Title);
      EXPECT_EQ(read, titles);
    }
  }
}

TEST(AreasFileTextTest, WhatCannotBeDecodedIsMarkedAndTheRestKept) {
  // An unpaired surrogate of either kind, a pair cut short by the end, an odd last byte.
  EXPECT_EQ(DecodedAreasText("\xFF\xFE"
                             "a\0\x00\xDC"
                             "b\0"s),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(DecodedAreasText("\xFE\xFF\0a\xD8\x00\0b"s),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(DecodedAreasText("\xFF\xFE"
                             "a\0\x3D\xD8"s),
            "a\xEF\xBF\xBD");
  EXPECT_EQ(DecodedAreasText("\xFF\xFE"
                             "a\0b"s),
            "a\xEF\xBF\xBD");
  // A mark only counts at the start; without one, the bytes stay as they are.
  EXPECT_EQ(DecodedAreasText("a\xEF\xBB\xBF"), "a\xEF\xBB\xBF");
  EXPECT_EQ(DecodedAreasText("/bbs/\xDC"
                             "bersicht"),
            "/bbs/\xDC"
            "bersicht");
  EXPECT_EQ(DecodedAreasText(""), "");
}

TEST(AreaLinesTest, OnePathALineWithoutTheBlanksAroundItAndComments) {
  struct Case {
    std::string Bytes;
    std::vector<std::string> Paths;
  };
  const Case cases[] = {
      {"/bbs/a\n\n# old areas\n  \n/bbs/b c\r\n/bbs/#c\n/bbs/d", {"/bbs/a", "/bbs/b c", "/bbs/#c", "/bbs/d"}},
      {"", {}},
      {"\r\n#x\n \t\r\n", {}},
      // The blanks at the two ends first: the tab inside a line then starts its title.
      {" \t/bbs/a\tb \t\r\n", {"/bbs/a"}},
      {"   # indented comment\n", {}},
      // A NUL stays in the path, for the check to refuse (UTF-16 without its mark shows so).
      {"/bbs/a\0b\n"s, {"/bbs/a\0b"s}},
      {"/\0b\0b\0s\0\n\0"s, {"/\0b\0b\0s\0"s, "\0"s}},
      // A mark that a second file brought along is no mark.
      {"/bbs/a\n\xEF\xBB\xBF/bbs/b\n", {"/bbs/a", "\xEF\xBB\xBF/bbs/b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Bytes));
    std::vector<std::filesystem::path> expected;
    for (const std::string& path : c.Paths) expected.push_back(PathFromUtf8(path));
    EXPECT_EQ(ReadAreaLines(c.Bytes, NameBytesFrom::File), expected);
  }
}

}  // namespace
}  // namespace quill

#include "platform/TextLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

TEST(TextLinesTest, LfBecomesTheLineEndOnceAcrossPieces) {
  struct Case {
    std::vector<std::string> Pieces;
    std::string Out;
  };
  const std::vector<Case> cases = {
      {{"quill: cannot read\n"}, "quill: cannot read\r\n"},
      {{"a\nb\n\n"}, "a\r\nb\r\n\r\n"},
      {{"already\r\n"}, "already\r\n"},
      // The CR of one piece and the LF of the next are one line end.
      {{"split\r", "\n", "next\n"}, "split\r\nnext\r\n"},
      {{"quill: ", "name", "\n"}, "quill: name\r\n"},
      {{"a lone CR\rstays"}, "a lone CR\rstays"},
  };
  for (const Case& c : cases) {
    LineEndTranslator translator("\r\n");
    std::string out;
    for (const std::string& piece : c.Pieces) out += translator.Translate(piece);
    EXPECT_EQ(out, c.Out) << c.Pieces.front();
  }
}

TEST(TextLinesTest, TextLinesEndAsThisSystemsTextFilesDo) {
#ifdef _WIN32
  EXPECT_EQ(TextLineEnd, "\r\n");
  EXPECT_EQ(WithTextLineEnds("DoNe.\n\nquill 0.3\n"), "DoNe.\r\n\r\nquill 0.3\r\n");
#else
  EXPECT_EQ(TextLineEnd, "\n");
  EXPECT_EQ(WithTextLineEnds("DoNe.\n\nquill 0.3\n"), "DoNe.\n\nquill 0.3\n");
#endif
}

TEST(TextLinesTest, ACharacterCutShortAtTheEndWaitsForTheNextPiece) {
  struct Case {
    std::string Text;
    std::size_t Whole;
  };
  const std::vector<Case> cases = {
      {"", 0},
      {"plain", 5},
      {"\xC3\xA9", 2},       // é whole
      {"x\xC3", 1},          // its lead byte alone
      {"x\xE6\x96", 1},      // 文 less its last byte
      {"x\xE6\x96\x87", 4},  // 文 whole
      {"x\xF0\x9F\x98", 1},  // an emoji less its last byte
      {"x\x96", 2},          // a stray continuation byte counts as whole
      {"x\xFF", 2},          // so does a byte that leads nothing
      {"\x80\x80\x80\x80", 4},
  };
  for (const Case& c : cases) EXPECT_EQ(WholeUtf8Prefix(c.Text), c.Whole) << c.Text.size() << " bytes";
}

}  // namespace
}  // namespace quill

/*
 * Checks the search in a canvas in three steps: folding letters to small ones, finding the columns
 * of a text in one row, and finding the next row that holds it. The text to find is folded before
 * it is handed over, while the canvas keeps its own capitals, so the search has to fold the row's
 * glyphs.
 */
#include "view/CanvasSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/CanvasLayout.h"

namespace quill {
namespace {

TEST(CanvasSearchTest, LettersFoldToSmallAndOtherBytesStay) {
  struct Case {
    std::uint8_t Glyph, Folded;
  };
  const Case cases[] =
      {
          {'A', 'a'},   {'Z', 'z'},   {'a', 'a'},   {'@', '@'},   {'[', '['},
          {0x80, 0x87}, {0x87, 0x87}, {0x9A, 0x81}, {0x90, 0x82}, {0x8E, 0x84},
          {0x8F, 0x86}, {0x92, 0x91}, {0x99, 0x94}, {0xA5, 0xA4}, {0xE1, 0xE1},  // ß has no capital in CP437
          {0xC4, 0xC4},                                                          // line graphics stay
      };
  // The cast prints the byte as a number; a std::uint8_t would be streamed as a character.
  for (const Case& c : cases) EXPECT_EQ(FoldCase(c.Glyph), c.Folded) << int(c.Glyph);
  EXPECT_EQ(FoldCase("TeLiX \x8E\x99"), "telix \x84\x94");
}

// Columns are those of a match's first character, counted from 1. The search goes on behind a
// match, so "aa" in "aaaa" is found at 1 and 3, not at 2.
TEST(CanvasSearchTest, MatchColumnsInOneRow) {
  struct Case {
    const char* Name;
    std::string Row;
    std::string Text;
    std::vector<int> Columns;
  };
  const Case cases[] = {
      {"once", "the TELIX program", "telix", {5}},
      {"at both ends", "ab cd ab", "ab", {1, 7}},
      {"no overlaps", "aaaa", "aa", {1, 3}},
      {"capital CP437 letters", "K\x8EsE", "k\x84se", {1}},
      {"absent", "telix", "qmodem", {}},
      {"empty text finds nothing", "abc", "", {}},
      {"up to column 80", std::string(78, ' ') + "XY", "xy", {79}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const Canvas canvas = LayOutCanvas(c.Row);
    EXPECT_EQ(MatchColumns(canvas.Row(1), FoldCase(c.Text)), c.Columns);
  }
}

// Rows 2 and 4 hold the text. A start outside the canvas is allowed: searching towards the canvas
// finds the nearest match, searching away from it finds nothing.
TEST(CanvasSearchTest, FindRowDownAndUpWithinARange) {
  const Canvas canvas = LayOutCanvas("one\r\nZIP two\r\nthree\r\nzip four\r\nfive");
  constexpr auto Down = SearchDirection::Down;
  constexpr auto Up = SearchDirection::Up;
  struct Case {
    const char* Name;
    int From;
    SearchDirection Direction;
    std::optional<int> Row;
  };
  const Case cases[] = {
      {"down from the top", 1, Down, 2},
      {"down from a match", 3, Down, 4},
      {"down past the last", 5, Down, std::nullopt},
      {"down from beyond the canvas", 6, Down, std::nullopt},
      {"down from row 0", 0, Down, 2},
      {"up from the end", 5, Up, 4},
      {"up from a match", 3, Up, 2},
      {"up past the first", 1, Up, std::nullopt},
      {"up from beyond the canvas", 99, Up, 4},
      {"up from row 0", 0, Up, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(FindRow(canvas, "zip", c.From, c.Direction), c.Row);
  }
  // An empty canvas and an empty text both give no row.
  EXPECT_EQ(FindRow(LayOutCanvas(""), "zip", 1, Down), std::nullopt);
  EXPECT_EQ(FindRow(canvas, "", 1, Down), std::nullopt);
}

}  // namespace
}  // namespace quill

/*
 * Checks the texts of the viewer's bottom row, each built to exactly 80 columns. The status has
 * the name and an optional note on the left, then the place and the keys at the right edge; the
 * name gives way first, losing its start. A prompt is padded or cut so that its end, where typing
 * goes on, stays on view.
 */
#include "view/ViewerStatus.h"

#include <gtest/gtest.h>

#include <string>

namespace quill {
namespace {

// 19 columns, the closing blank included, which leaves 61 for the name, the note and the place.
const std::string Keys = "  / Search  q Quit ";

TEST(ViewerStatusTest, NumbersInGroupsOfThree) {
  // Commas stand only between digits: none before three digits, and a minus sign does not count as
  // one.
  EXPECT_EQ(GroupedNumber(0), "0");
  EXPECT_EQ(GroupedNumber(999), "999");
  EXPECT_EQ(GroupedNumber(1024), "1,024");
  EXPECT_EQ(GroupedNumber(1'000'000), "1,000,000");
  EXPECT_EQ(GroupedNumber(-12345), "-12,345");
}

TEST(ViewerStatusTest, TheRowKeepsPlaceAndKeysAndTheEndOfTheName) {
  struct Case {
    const char* Name;
    std::string Left;
    ViewerPlace Where;
    std::string Start;  // the row's start
    std::string Shown;  // just before the keys
  };
  // 86 bytes, longer than the row itself. "Row 1 of 5 100%" takes 15 columns, so 80 - 19 - 15 = 46
  // remain: a blank, three dots, 41 bytes of the name and a blank. The longer place of 28 columns
  // leaves 28 bytes.
  const std::string longName = "/srv/bbs/" + std::string(60, 'd') + "/area07/FILES.BBS";
  const Case cases[] = {
      {"empty file", "FILES.BBS", {1, 0, true, 100}, " FILES.BBS ", "Empty"},
      {"one row", "files.bbs", {1, 1, true, 100}, " files.bbs ", "Row 1 of 1 100%"},
      {"laid out so far", "FILES.BBS", {25, 1024, false, 2}, " FILES.BBS ", "Row 25 of 1,024+ 2%"},
      {"nothing laid out yet", "F", {1, 0, false, 0}, " F ", "Row 1 of 0+ 0%"},
      {"cut at the row limit", "L", {1, 2, true, 100, true}, " L ", "Row 1 of 2 (cut) 100%"},
      {"a long name keeps its end",
       longName,
       {1, 5, true, 100},
       " ..." + longName.substr(longName.size() - 41),
       "Row 1 of 5 100%"},
      {"a long name with a long place",
       longName,
       {999'999, 1'000'000, true, 99},
       " ..." + longName.substr(longName.size() - 28),
       "Row 999,999 of 1,000,000 99%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string status = ViewerStatusText(c.Left, c.Where);
    ASSERT_EQ(status.size(), 80u);
    EXPECT_EQ(status.substr(0, c.Start.size()), c.Start);
    EXPECT_EQ(status.substr(80 - Keys.size()), Keys);
    EXPECT_EQ(status.substr(80 - Keys.size() - c.Shown.size(), c.Shown.size()), c.Shown);
  }
}

TEST(ViewerStatusTest, ANoteFollowsTheNameWhereThereIsRoomForBoth) {
  // The note takes 23 columns, so of the 41 bytes a long name has beside a short place 18 remain.
  // In the crowded case the place takes 35 columns and leaves 21 for the name, fewer than the note
  // alone needs.
  const std::string note = " (preview of a pcb run)";
  const std::string name = "area07/FILES.BBS";
  const std::string longName = std::string(60, 'd') + "/FILES.BBS";
  // Room for both.
  const std::string both = ViewerStatusText(name, {1, 5, true, 100}, note);
  EXPECT_TRUE(both.starts_with(" " + name + note + " ")) << both;
  // A long name is cut before the note.
  EXPECT_TRUE(ViewerStatusText(longName, {1, 5, true, 100}, note)
                  .starts_with(" ..." + longName.substr(longName.size() - 18) + note + " "));
  // No room for a dozen bytes of the name beside the note: the name alone.
  const std::string crowded = ViewerStatusText(longName, {999'977, 1'000'000, true, 100, true}, note);
  EXPECT_TRUE(crowded.starts_with(" ..." + longName.substr(longName.size() - 21) + " Row")) << crowded;
}

TEST(ViewerStatusTest, APromptOrProgressFillsTheRowAndKeepsItsEnd) {
  EXPECT_EQ(ViewerPromptText("/telix_"), "/telix_" + std::string(73, ' '));
  // 94 bytes: the three dots and the last 77 make 80, with the typing mark still at the end.
  const std::string typed = "/" + std::string(90, 'x') + "yz_";
  EXPECT_EQ(ViewerPromptText(typed), "..." + typed.substr(typed.size() - 77));
}

}  // namespace
}  // namespace quill

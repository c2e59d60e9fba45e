/*
 * Checks the animated text reveal and the About screen built from it, frame by frame. A clock that
 * never sleeps copies the screen at each pause, so the list of shots is the animation as a viewer
 * would see it. A reveal first fades the whole text in over four pauses, then runs a white pair
 * from the middle to the ends and back, and may finally fade the text away. Tests find a phase by
 * its index in the shots, so the number of pauses per phase matters as much as the colours.
 */
#include "setup/AboutScreen.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "screen/Cp437.h"
#include "screen/ScreenDump.h"
#include "screen/TextConsole.h"
#include "support/HeadlessFrontend.h"
#include "support/RowAttrs.h"

namespace quill {
namespace {

using std::chrono::milliseconds;

// Keeps a copy of the screen at every pause, so a test sees what stood on
// it while the animation waited.
class SnapshotClock final : public Clock {
 public:
  std::chrono::nanoseconds Now() override { return now_; }
  void PauseUntil(std::chrono::nanoseconds end) override {
    // The wait is measured before now_ moves to its end; the other way round every pause would be
    // recorded as 0.
    Pauses.push_back(std::chrono::duration_cast<milliseconds>(end - now_));
    now_ = end;
    // Stores a copy, since the console goes on changing its own screen after the pause.
    Shots.push_back(Console->Screen());
  }
  void RetraceAt(std::chrono::nanoseconds) override {}

  // Must be set before the first pause, which dereferences it.
  const TextConsole* Console = nullptr;
  std::vector<milliseconds> Pauses;
  std::vector<ScreenModel> Shots;

 private:
  std::chrono::nanoseconds now_{0};
};

class AboutScreenTest : public ::testing::Test {
 protected:
  // The console needs the clock to be built and the clock needs the console for its copies, so
  // this link is made once both exist.
  AboutScreenTest() { clock.Console = &console; }

  // The 1-based positions within the text at (x, y) that show in white.
  static std::vector<int> WhitePositions(const ScreenModel& screen, int x, int y, int length) {
    std::vector<int> positions;
    // Positions count from 1, so position k stands in column x + k - 1.
    for (int k = 1; k <= length; ++k) {
      if (screen.CellAt(x + k - 1, y).Attr == 0x0F) positions.push_back(k);
    }
    return positions;
  }

  // Every cell of the screen in this attribute, as (row, first column, text).
  static std::string TextInAttr(const ScreenModel& screen, std::uint8_t attr) {
    std::string out;
    for (int row = 1; row <= ScreenModel::Rows; ++row) {
      for (int column = 1; column <= ScreenModel::Columns; ++column) {
        if (screen.CellAt(column, row).Attr != attr) continue;
        // Only the first matching cell gives the position. Matches further on are appended without
        // a gap, so the result is readable only while one line of text has this attribute.
        if (out.empty()) out = std::to_string(row) + "," + std::to_string(column) + ":";
        AppendCp437AsUtf8(out, screen.CellAt(column, row).Glyph);
      }
    }
    return out;
  }

  HeadlessFrontend frontend;
  SnapshotClock clock;
  TextConsole console{frontend, clock};
};

TEST_F(AboutScreenTest, EightCharactersFadeInThenThePairRunsOutAndBack) {
  RevealText(console, 10, 3, "ABCDEFGH", 50, false);
  // Four pauses for the fade and eight for the pair, four on the way out and four back.
  ASSERT_EQ(clock.Shots.size(), 12u);
  const std::uint8_t fadeIn[] = {0x01, 0x09, 0x03, 0x07};
  for (int step = 0; step < 4; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(RowText(clock.Shots[step], 3).substr(9, 8), "ABCDEFGH");
    for (int column = 10; column <= 17; ++column) EXPECT_EQ(clock.Shots[step].CellAt(column, 3).Attr, fadeIn[step]);
  }
  // The outermost pair appears twice in a row, as the last step out and the first step back.
  const std::vector<std::vector<int>> pairs = {{4, 5}, {3, 6}, {2, 7}, {1, 8}, {1, 8}, {2, 7}, {3, 6}, {4, 5}};
  for (std::size_t step = 0; step < pairs.size(); ++step) {
    SCOPED_TRACE(step);
    const ScreenModel& shot = clock.Shots[4 + step];
    EXPECT_EQ(WhitePositions(shot, 10, 3, 8), pairs[step]);
    for (int k = 1; k <= 8; ++k) {
      if (k != pairs[step][0] && k != pairs[step][1]) {
        EXPECT_EQ(shot.CellAt(9 + k, 3).Attr, 0x07) << k;
      }
    }
  }
  // Columns 9 and 18 lie just outside the text and show that the colouring did not spill over.
  EXPECT_EQ(RowAttrs(console.Screen(), 3, 9, 18), "07 07 07 07 07 07 07 07 07 07");
  EXPECT_EQ(console.CursorColumn(), 18);  // behind the last character
  EXPECT_EQ(console.CurrentAttr(), 0x07);
}

// Half of 3 rounds down to 1, so the pair starts at positions 1 and 2 and is already at the left
// end. It has one step out and one back, shots 4 and 5, and position 3 is never reached.
TEST_F(AboutScreenTest, AnOddLengthNeverHighlightsItsLastCharacter) {
  RevealText(console, 38, 12, "GLK", 50, true);
  ASSERT_EQ(clock.Shots.size(), 10u);
  EXPECT_EQ(WhitePositions(clock.Shots[4], 38, 12, 3), (std::vector<int>{1, 2}));
  EXPECT_EQ(WhitePositions(clock.Shots[5], 38, 12, 3), (std::vector<int>{1, 2}));
  for (const ScreenModel& shot : clock.Shots) EXPECT_NE(shot.CellAt(40, 12).Attr, 0x0F);
}

TEST_F(AboutScreenTest, PausesAreFourPlusTwiceHalfTheLengthPlusFourForTheFade) {
  struct Case {
    std::string Text;
    bool FadeAway;
    std::size_t Pauses;
  };
  // Half the length is rounded down: 11 characters with a fade give 4 + 2 * 5 + 4 = 18, and a
  // single character has no pair steps at all. The 200 characters do not fit in one row, yet the
  // count still follows the text's length.
  const std::vector<Case> cases = {
      {"", false, 4},
      {"", true, 8},
      {"X", false, 4},
      {"GLK", true, 10},
      {"ABCDEFGH", true, 16},
      {"MoLLy FRoST", true, 18},
      {std::string(200, 'z'), false, 204},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text.size());
    // The clock is shared by all cases, so its lists are emptied to count one reveal at a time.
    clock.Pauses.clear();
    clock.Shots.clear();
    RevealText(console, 1, 1, c.Text, 20, c.FadeAway);
    EXPECT_EQ(clock.Pauses.size(), c.Pauses);
    for (const milliseconds pause : clock.Pauses) EXPECT_EQ(pause, milliseconds(20));
  }
}

TEST_F(AboutScreenTest, FadeAwayEndsInBlackAndOnlyTheForegroundChanges) {
  for (const bool fadeAway : {false, true}) {
    SCOPED_TRACE(fadeAway);
    clock.Shots.clear();
    console.SetCurrentAttr(0x10);  // black on blue: the background must stay
    RevealText(console, 5, 2, "ABCD", 50, fadeAway);
    EXPECT_EQ(RowText(console.Screen(), 2).substr(4, 4), "ABCD");  // the characters stay, even in black
    if (fadeAway) {
      ASSERT_EQ(clock.Shots.size(), 12u);
      // The foregrounds of the fade-in in reverse order, each over background 1. They start at
      // shot 8, after four fade-in and four pair pauses.
      const std::uint8_t fade[] = {0x17, 0x13, 0x19, 0x11};
      for (int step = 0; step < 4; ++step) EXPECT_EQ(clock.Shots[8 + step].CellAt(5, 2).Attr, fade[step]) << step;
      // Black is set after the last pause, so it shows on the final screen but in none of the
      // shots.
      EXPECT_EQ(RowAttrs(console.Screen(), 2, 5, 8), "10 10 10 10");
      EXPECT_EQ(console.CurrentAttr(), 0x10);
    } else {
      ASSERT_EQ(clock.Shots.size(), 8u);
      EXPECT_EQ(RowAttrs(console.Screen(), 2, 5, 8), "17 17 17 17");
      EXPECT_EQ(console.CurrentAttr(), 0x17);
    }
  }
}

TEST_F(AboutScreenTest, TheAboutScreenRevealsItsLinesIn246PausesWithoutReadingAKey) {
  // Leftover text on row 20 must be gone from the final screen, which proves that the About screen
  // clears first.
  console.MoveTo(1, 20);
  console.WriteText("left over from the menu");
  ShowAboutScreen(console);  // the key script is empty: a key read would throw

  // Where each line appears: its blue first step, and the pauses it costs.
  struct Line {
    const char* Shown;
    std::size_t Pauses;
  };
  // Each entry is row, first column and text as TextInAttr gives them. The names on row 12 fade
  // away before the next one appears, which costs four pauses more: "GReeZ To" and "BaRNaCLe" are
  // both 8 long but take 12 and 16.
  const std::vector<Line> lines = {
      {"5,23:WRiTTeN iN DeC 2026 BY QuiLL-CReW", 36},
      {"7,25:-─═φ GHoSTS oF THe WiRe φ═─-", 32},
      {"8,29:tHe FiLeS.BBS-CoNVeRTeR", 26},
      {"10,36:GReeZ To", 12},
      {"12,36:BaRNaCLe", 16},
      {"12,34:MoLLy FRoST", 18},
      {"12,35:ZaPP KRaNe", 18},
      {"12,38:GLK", 10},
      {"12,36:SPaRRoW", 14},
      {"12,35:NiGHTSHaDe", 18},
      {"12,35:oLD MaRaBu", 18},
      {"12,28:aND LoTS oF oTHeR DuDeS!", 28},
  };
  ASSERT_EQ(clock.Pauses.size(), 246u);
  std::size_t first = 0;
  for (const Line& line : lines) {
    SCOPED_TRACE(line.Shown);
    ASSERT_LT(first, clock.Shots.size());
    // The sum of the earlier pauses is the index of this line's first shot. Only the line that is
    // just appearing has attribute 01 there, so older lines do not mix in.
    EXPECT_EQ(TextInAttr(clock.Shots[first], 0x01), line.Shown);
    first += line.Pauses;
  }
  EXPECT_EQ(first, 246u);

  milliseconds total{0};
  for (const milliseconds pause : clock.Pauses) total += pause;
  // 246 pauses of 50 ms each.
  EXPECT_EQ(total, milliseconds(12300));
  for (const ScreenModel& shot : clock.Shots) EXPECT_EQ(shot.CursorShape(), CursorLook::Hidden);
  // The cursor is hidden throughout the animation and has to be given back at the end.
  EXPECT_EQ(console.Screen().CursorShape(), CursorLook::Default);

  EXPECT_EQ(ScreenText(console.Screen()),
            "\n\n\n\n"
            "                      WRiTTeN iN DeC 2026 BY QuiLL-CReW\n"
            "\n"
            "                        -─═φ GHoSTS oF THe WiRe φ═─-\n"
            "                            tHe FiLeS.BBS-CoNVeRTeR\n"
            "\n"
            "                                   GReeZ To\n"
            "\n"
            "                           aND LoTS oF oTHeR DuDeS!\n");
  // All in light grey: no highlight is left, and the last line covers every faded name.
  std::string lightGreyRow = "07";
  for (int column = 2; column <= ScreenModel::Columns; ++column) lightGreyRow += " 07";
  for (int row = 1; row <= ScreenModel::Rows; ++row) EXPECT_EQ(RowAttrs(console.Screen(), row), lightGreyRow) << row;
}

}  // namespace
}  // namespace quill

// The renderer's bytes played through a terminal model: whatever it leaves
// out or erases, the terminal ends up showing the emulated screen, in every
// colour mode and character set, with and without back-colour erase, on a
// terminal of the screen's size, a larger and a smaller one.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>

#include "screen/Cp437.h"
#include "support/PlayedTerminal.h"
#include "support/ScreenOnTerminal.h"
#include "terminal/GlyphEncoding.h"
#include "terminal/Renderer.h"

namespace quill {
namespace {

using test_support::FirstDifference;
using test_support::PlayedTerminal;

// One kind of terminal under test. Name ends up in the test names, so it must be unique and hold
// only letters and digits.
struct TerminalKind {
  const char* Name;
  ColourMode Colours;
  CharsetChoice Set;
};

// Without this, gtest would show a failing parameter as raw bytes.
void PrintTo(const TerminalKind& kind, std::ostream* os) { *os << kind.Name; }

const TerminalKind Kinds[] = {
    {"Ansi16Utf8", ColourMode::Ansi16, {Charset::Utf8, ""}},
    {"Xterm256Utf8", ColourMode::Xterm256, {Charset::Utf8, ""}},
    {"TrueColourUtf8", ColourMode::TrueColour, {Charset::Utf8, ""}},
    {"AnsiSysCp437", ColourMode::AnsiSys, {Charset::Cp437, ""}},
    {"Ansi16Ascii", ColourMode::Ansi16, {Charset::Ascii, ""}},
    {"Ansi16Latin1", ColourMode::Ansi16, {Charset::EightBit, "ISO-8859-1"}},
};

// One terminal of a kind, its renderer and the model it is played on.
class Replay {
 public:
  // The erase flag goes to both the renderer and the model, so the bytes are played on a terminal
  // that behaves as the renderer was told. The model reads one byte per glyph for every set but
  // UTF-8.
  Replay(const TerminalKind& kind, bool backColourErase, TerminalSize size)
      : kind_(kind),
        glyphs_(GlyphEncodingFor(kind.Set)),
        renderer_(kind.Colours, true, size, glyphs_, backColourErase),
        terminal_(size.Columns, size.Rows,
                  kind.Set.Kind == Charset::Utf8 ? PlayedTerminal::Glyphs::Utf8 : PlayedTerminal::Glyphs::OneByte,
                  backColourErase ? PlayedTerminal::Erase::BackColour : PlayedTerminal::Erase::DefaultColours) {}

  // Renders and plays the screen; the bytes sent.
  std::size_t Show(const ScreenModel& screen) {
    // The renderer sends only what changed since its last call, so each result must be played, in
    // order, or the model falls behind what the renderer believes is shown.
    const std::string bytes = renderer_.Render(screen);
    terminal_.Play(bytes);
    return bytes.size();
  }
  std::optional<std::string> Difference(const ScreenModel& screen) const {
    return FirstDifference(terminal_, screen, kind_.Colours, glyphs_);
  }
  const PlayedTerminal& Terminal() const { return terminal_; }

 private:
  TerminalKind kind_;
  // Must stay declared before renderer_, which is built from it; members are initialised in the
  // order of declaration.
  GlyphEncoding glyphs_;
  Renderer renderer_;
  PlayedTerminal terminal_;
};

// One step of the palette fade: entries 1 to 255 one step darker.
void DarkenPalette(ScreenModel& screen) {
  // Stops at 0, since an unsigned part would otherwise wrap from 0 to 255. Parts have six bits, so
  // 63 steps bring even the brightest to black.
  const auto down = [](std::uint8_t part) { return static_cast<std::uint8_t>(part > 0 ? part - 1 : 0); };
  for (int entry = 1; entry < 256; ++entry) {
    const Rgb6 colour = screen.DacEntry(static_cast<std::uint8_t>(entry));
    screen.SetDacEntry(static_cast<std::uint8_t>(entry), Rgb6{down(colour.Red), down(colour.Green), down(colour.Blue)});
  }
}

// The attribute is set first because Write uses the current one. The cursor and attribute stay
// changed afterwards.
void WriteAt(ScreenModel& screen, int column, int row, std::uint8_t attr, std::string_view text) {
  screen.SetCurrentAttr(attr);
  screen.MoveTo(column, row);
  screen.Write(text);
}

// A screen as the program draws them: a banner, text in several colours,
// a bar of coloured blanks ending its row, blinking and dark blanks.
void DrawBusyScreen(ScreenModel& screen) {
  WriteAt(screen, 1, 1, 0x02, Cp437("(■[≡QuiLL V0.3≡]■)"));
  WriteAt(screen, 21, 1, 0x0A, Cp437("      (C) 2026 QuiLL-CReW!"));
  WriteAt(screen, 1, 3, 0x07, "0%       50%      100%");
  WriteAt(screen, 30, 4, 0x09, "MeTHoD : ");
  WriteAt(screen, 39, 4, 0x03, "CoNVeRT & SePeRaToR");
  // Runs to column 80, so a renderer with back-colour erase may replace these blanks by a line
  // erase.
  for (int column = 40; column <= 80; ++column) screen.SetCell(column, 6, Cell{' ', 0x1F});
  // FFh shows as a blank just like 20h and 00h, here over a whole row with background 4.
  for (int column = 1; column <= 80; ++column) screen.SetCell(column, 8, Cell{0xFF, 0x40});
  // C7h is blink, background 4 and foreground 7, on blanks that stop short of the row's end.
  for (int column = 5; column <= 9; ++column) screen.SetCell(column, 10, Cell{0x00, 0xC7});
  WriteAt(screen, 1, 12, 0x4E, Cp437("╔══ a box with a title ══╗"));
  // Ten characters from column 70 end at 79, so the last cell of the screen is not written and the
  // cursor does not pass the corner.
  WriteAt(screen, 70, 25, 0x07, "bottom row");
}

class RendererReplayTest : public testing::TestWithParam<std::tuple<TerminalKind, bool, TerminalSize>> {
 protected:
  // Every render leaves the terminal showing the screen.
  void ShowAndCompare(const ScreenModel& screen, const char* step) {
    // A failed ASSERT leaves only this helper, so the calling test goes on to its next step.
    replay.Show(screen);
    ASSERT_EQ(replay.Difference(screen), std::nullopt) << step;
  }

  // Built anew for each test, so the renderer starts without any knowledge of an earlier screen.
  Replay replay{std::get<0>(GetParam()), std::get<1>(GetParam()), std::get<2>(GetParam())};
};

TEST_P(RendererReplayTest, TheTerminalEndsUpShowingEveryScreen) {
  ScreenModel screen;
  ShowAndCompare(screen, "first, blank screen");
  // One step more than the 63 that reach black, so the last one renders a palette that no longer
  // changes.
  for (int step = 0; step < 64; ++step) {
    DarkenPalette(screen);
    ShowAndCompare(screen, "fade over blanks");
  }
  screen.SetTextMode();
  ShowAndCompare(screen, "mode reset");
  DrawBusyScreen(screen);
  ShowAndCompare(screen, "busy screen");
  // Sixteen renders, each four steps darker, cover the same 64 steps with larger jumps between
  // renders.
  for (int step = 0; step < 64; step += 4) {
    for (int repeat = 0; repeat < 4; ++repeat) DarkenPalette(screen);
    ShowAndCompare(screen, "fade over text");
  }
  screen.SetTextMode();
  // ClearScreen fills with the current attribute, so this must come first. The busy screen drawn
  // next then leaves blue blanks between its texts.
  screen.SetCurrentAttr(0x1E);
  screen.ClearScreen();
  ShowAndCompare(screen, "a screen of blue blanks");
  DrawBusyScreen(screen);
  ShowAndCompare(screen, "busy screen on blue");

  // The fixed seed gives the same edits on every run, so a failure can be repeated.
  std::mt19937 random(19);
  for (int round = 0; round < 40; ++round) {
    // Draws the number of edits once, 0 to 59, and counts it down.
    for (int edit = static_cast<int>(random() % 60); edit > 0; --edit) {
      // Blanks in every colour, and runs of them to a row's end, as often as glyphs.
      const std::uint8_t glyphs[] = {' ', 0x00, 0xFF, static_cast<std::uint8_t>(random())};
      // Three of the four entries are blanks, so about three edits in four write one.
      const auto glyph = glyphs[random() % 4];
      const auto attr = static_cast<std::uint8_t>(random());
      const int row = static_cast<int>(random() % 25) + 1;
      const int column = static_cast<int>(random() % 80) + 1;
      // About one edit in five fills the row from its column to 80, the case where a line erase
      // may be used.
      const int last = random() % 5 == 0 ? 80 : column;
      for (int at = column; at <= last; ++at) screen.SetCell(at, row, Cell{glyph, attr});
    }
    // Rounds 0, 9, 18, 27 and 36. The comma keeps both calls under the if. The clear wipes the
    // edits of its round before they are rendered, so the renderer meets a whole new background at
    // once.
    if (round % 9 == 0) screen.SetCurrentAttr(static_cast<std::uint8_t>(random())), screen.ClearScreen();
    if (round % 5 == 0) DarkenPalette(screen);
    ShowAndCompare(screen, "random edits");
  }
}

// Six kinds, two erase settings and three sizes make 36 runs. The size 79x24 cuts off the last
// column and row, so a run of blanks to column 80 passes the terminal's edge.
INSTANTIATE_TEST_SUITE_P(Terminals, RendererReplayTest,
                         testing::Combine(testing::ValuesIn(Kinds), testing::Bool(),
                                          testing::Values(TerminalSize{80, 25}, TerminalSize{100, 30},
                                                          TerminalSize{79, 24})),
                         [](const auto& info) {
                           // Gives names such as Ansi16Utf8Bce80x25. The size has to be part of
                           // it, or three runs would share a name.
                           const TerminalSize size = std::get<2>(info.param);
                           return std::string(std::get<0>(info.param).Name) +
                                  (std::get<1>(info.param) ? "Bce" : "NoBce") + std::to_string(size.Columns) + "x" +
                                  std::to_string(size.Rows);
                         });

// What a terminal of each kind gets, with and without back-colour erase.
class RendererBytesTest : public testing::TestWithParam<std::tuple<TerminalKind, bool>> {
 protected:
  Replay replay{std::get<0>(GetParam()), std::get<1>(GetParam()), TerminalSize{}};
};

TEST_P(RendererBytesTest, AFadeOverBlanksSendsNothingAndOverTextShows) {
  ScreenModel screen;
  // The three blank codes, all on background 0. Only their foregrounds fade, and a blank does not
  // show its foreground.
  screen.SetCell(1, 2, Cell{' ', 0x0F});
  screen.SetCell(2, 2, Cell{0xFF, 0x0A});
  screen.SetCell(3, 2, Cell{0x00, 0x8E});
  replay.Show(screen);
  for (int step = 0; step < 64; ++step) {
    DarkenPalette(screen);
    // Zero bytes, not merely few: an idle fade must not even move the cursor.
    ASSERT_EQ(replay.Show(screen), 0u) << "step " << step;
  }

  ScreenModel text;
  WriteAt(text, 1, 1, 0x0F, "text");
  replay.Show(text);
  // Summed over the fade because a single step may send nothing where a mode with few colours
  // shows two steps alike.
  std::size_t sent = 0;
  for (int step = 0; step < 64; ++step) {
    DarkenPalette(text);
    sent += replay.Show(text);
  }
  EXPECT_GT(sent, 0u);
  EXPECT_EQ(replay.Difference(text), std::nullopt);
  // Checks the end colour against the faded palette, so bytes that were sent but carried an
  // outdated colour are caught.
  EXPECT_EQ(replay.Terminal().At(1, 1).Foreground,
            TerminalColours(std::get<0>(GetParam()).Colours).StyleOf(text, 0x0F).Foreground);
}

TEST_P(RendererBytesTest, ABlankChangesOnlyWithItsBackgroundOrBlink) {
  ScreenModel screen;
  replay.Show(screen);
  // Only the foregrounds differ from the blank screen here, so nothing visible has changed.
  screen.SetCell(10, 5, Cell{' ', 0x0E});
  screen.SetCell(11, 5, Cell{0xFF, 0x01});
  screen.SetCell(12, 5, Cell{0x00, 0x0C});
  EXPECT_EQ(replay.Show(screen), 0u);
  // From 01h to 11h the background goes from 0 to 1, which a blank does show.
  screen.SetCell(11, 5, Cell{0xFF, 0x11});
  EXPECT_GT(replay.Show(screen), 0u);
  // From 0Ch to 8Ch only bit 80h is added, which is blink; the background stays 0.
  screen.SetCell(12, 5, Cell{0x00, 0x8C});
  EXPECT_GT(replay.Show(screen), 0u);
  EXPECT_EQ(replay.Difference(screen), std::nullopt);
}

TEST_P(RendererBytesTest, BlanksToTheRowsEndAndAScreenOfThemAreErasedOnlyWithBackColourErase) {
  const bool backColourErase = std::get<1>(GetParam());
  ScreenModel screen;
  screen.SetCurrentAttr(0x17);
  screen.ClearScreen();
  const std::size_t screenBytes = replay.Show(screen);
  // The first render clears the terminal once in either case. What differs is whether that clear
  // already leaves the blue background.
  EXPECT_EQ(replay.Terminal().Clears(), 1);
  if (backColourErase) {
    EXPECT_LT(screenBytes, 100u);
  } else {
    // Without back-colour erase each of the 80 x 25 = 2000 cells has to be written, at one byte or
    // more.
    EXPECT_GE(screenBytes, 2000u);
  }

  for (int column = 20; column <= 80; ++column) screen.SetCell(column, 7, Cell{' ', 0x40});
  const std::size_t rowBytes = replay.Show(screen);
  EXPECT_EQ(replay.Terminal().LineErases(), backColourErase ? 1 : 0);
  // Columns 20 to 80 are 61 cells. Written out they need at least 61 bytes, while setting the
  // colour, moving and erasing the line takes fewer.
  EXPECT_EQ(rowBytes < 61, backColourErase) << rowBytes;  // 61 blanks
  EXPECT_EQ(replay.Difference(screen), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Terminals, RendererBytesTest, testing::Combine(testing::ValuesIn(Kinds), testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).Name) +
                                  (std::get<1>(info.param) ? "Bce" : "NoBce");
                         });

TEST(RendererReplayModelTest, AnEraseOnATerminalWithoutBackColourEraseLeavesItsDefaultColours) {
  // The model must catch a renderer that erases where the erase does not
  // give the screen's background: bytes made for back-colour erase, played
  // where it is missing.
  ScreenModel screen;
  // The background has to differ from the terminal's default colours, or a wrong erase would look
  // right.
  screen.SetCurrentAttr(0x17);
  screen.ClearScreen();
  Renderer renderer(ColourMode::Xterm256, true, TerminalSize{}, GlyphEncoding::Utf8(), true);
  const std::string bytes = renderer.Render(screen);
  PlayedTerminal withErase(80, 25, PlayedTerminal::Glyphs::Utf8, PlayedTerminal::Erase::BackColour);
  withErase.Play(bytes);
  // Shows first that the bytes are right where the erase works, so the difference found below
  // comes from the terminal alone.
  EXPECT_EQ(FirstDifference(withErase, screen, ColourMode::Xterm256), std::nullopt);
  // Relies on the model's default erase being the one that leaves default colours.
  PlayedTerminal without(80, 25);
  without.Play(bytes);
  EXPECT_NE(FirstDifference(without, screen, ColourMode::Xterm256), std::nullopt);
}

}  // namespace
}  // namespace quill

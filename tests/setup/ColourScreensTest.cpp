/*
 * Walks the colour lists of the setup with scripted keys and checks both the record they change
 * and the screen they draw. One list sets the separator colour; the other is asked once for each
 * of fifteen PCBoard colours and fills the map. To look at a screen midway, a test lets the key
 * script run dry: the next key read throws, and the screen stays as it was while waiting. Some
 * tests go through RunSetup instead, to cover the main menu and the saved file.
 */
#include "setup/ColourScreens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/ConfigRecord.h"
#include "screen/ScreenDump.h"
#include "screen/ScreenModel.h"
#include "setup/RunSetup.h"
#include "setup/SetupTestSupport.h"
#include "support/RowAttrs.h"
#include "toolkit/PopupMenu.h"

namespace quill {
namespace {

using namespace quill::testing;

class ColourScreensTest : public ::testing::Test, protected ConsoleHarness {
 protected:
  // Keys that pick list entry n (1-based) from the top.
  static std::vector<Key> Pick(int entry) {
    // The entry must be at least 1, as entry - 1 becomes an unsigned count. Entry 1 needs no Down,
    // because the list opens on its first line.
    std::vector<Key> keys(static_cast<std::size_t>(entry - 1), Down);
    keys.push_back(Enter);
    return keys;
  }
  // Where the mapped block of PCBoard colour c stands on the preview.
  static int PreviewColumn(int c) { return 2 + 27 * ((c - 1) / 5); }
  // The preview has three columns of five. Colour 7 gives column 29 and row 20; from that column
  // the colour itself starts 6 to the right and its mapped block 18 to the right.
  static int PreviewRow(int c) { return 19 + (c - 1) % 5; }

  PopupMenu menu{console};
  ConfigRecord record;
};

TEST_F(ColourScreensTest, TheSeparatorColourListSetsOrKeepsTheAttribute) {
  struct Case {
    const char* Name;
    std::vector<Key> Keys;
    std::uint8_t Expected;
  };
  // The same menu object serves all cases, so the list must open on its first entry again each
  // time. Up from there wraps to the seventh; End followed by three Downs wraps past the bottom to
  // the third.
  const Case cases[] = {
      {"Esc keeps", {Down, Down, Esc}, 4},
      {"green", {Enter}, 2},
      {"cyan", Pick(2), 3},
      {"magenta", Pick(4), 5},
      {"blue", Pick(5), 9},
      {"yellow", Pick(6), 14},
      {"white by wrapping up", {Up, Enter}, 15},
      {"red after a wrap down", {End, Down, Down, Down, Enter}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    record.SeparatorAttr = 4;
    Push(c.Keys);
    ChooseSeparatorColour(console, menu, record);
    EXPECT_EQ(record.SeparatorAttr, c.Expected);
    // No key may be left over, or it would leak into the next case.
    EXPECT_EQ(frontend.KeysLeft(), 0u);
  }
}

TEST_F(ColourScreensTest, PickColourGivesTheScreenColourOrZero) {
  const std::uint8_t colours[] = {2, 3, 4, 5, 9, 14, 15};
  for (int entry = 1; entry <= 7; ++entry) {
    Push(Pick(entry));
    EXPECT_EQ(PickColour(console, menu), colours[entry - 1]) << entry;
  }
  // Esc gives 0 even with an entry highlighted, and 0 is not among the seven colours, so a caller
  // can tell it from a choice.
  Push({Down, Esc});
  EXPECT_EQ(PickColour(console, menu), 0);
}

TEST_F(ColourScreensTest, YellowSeparatorIsSavedAsCode33) {
  ScratchDirectory scratch;
  const QuillPaths paths{scratch.Path() / "quill.cfg", scratch.Path() / "files.2"};
  Push({Down, Enter});  // main menu item 2
  Push(Pick(6));        // YeLLoW
  Push({End, Enter});   // save and quit
  ASSERT_EQ(RunSetup(console, paths).ExitCode, 0);
  const std::vector<std::uint8_t> saved = ReadBytes(paths.SettingsFile);
  ASSERT_EQ(saved.size(), ConfigRecordSize);
  EXPECT_EQ(saved[73], 14);
  // The code is stored as a length byte followed by its characters, so the two digits lie at
  // offsets 75 and 76.
  EXPECT_EQ(saved[74], 2);
  EXPECT_EQ(std::string(saved.begin() + 75, saved.begin() + 77), "33");
}

// The list opens over the main menu, which stays around it unhighlighted.
TEST_F(ColourScreensTest, TheSeparatorListIsDrawnOverTheMainMenu) {
  ScratchDirectory scratch;
  const QuillPaths paths{scratch.Path() / "quill.cfg", scratch.Path() / "files.2"};
  Push({Down, Enter});
  // The keys run out while the list is open, so the exception leaves the list on the screen for
  // the checks below.
  EXPECT_THROW(RunSetup(console, paths), KeyScriptExhausted);
  ExpectSnapshot(Screen(), "separator_colour_list");
  // The runs add up to 80 columns. The list's borders are in columns 27 and 51, with the
  // highlighted entry across the 23 between them; the single 01 cells belong to the main menu's
  // frame.
  EXPECT_EQ(AttrRuns(Screen(), 7), "07*23 01*1 07*2 09*1 70*23 09*1 07*5 01*1 07*23");
  EXPECT_EQ(Screen().CellAt(27, 6).Glyph, 0xDA);
  EXPECT_EQ(Screen().CellAt(51, 14).Glyph, 0xD9);
}

TEST_F(ColourScreensTest, ThePcbListOpensAtColumn30OnAClearedScreen) {
  // Every cell but the last, which would scroll the screen.
  for (int row = 1; row <= ScreenModel::Rows; ++row) {
    console.MoveTo(1, row);
    const int columns = row == ScreenModel::Rows ? ScreenModel::Columns - 1 : ScreenModel::Columns;
    console.WriteText(std::string(static_cast<std::size_t>(columns), 'X'));
  }
  // No keys are scripted, so the first screen is drawn completely and then its key read throws.
  EXPECT_THROW(MapPcbColours(console, menu, record), KeyScriptExhausted);
  const std::string text = ScreenText(Screen());
  EXPECT_EQ(text.find('X'), std::string::npos) << text;
  // A fresh record: every mapped block is black on black.
  ExpectSnapshot(Screen(), "pcb_colours_fresh");
  EXPECT_EQ(Screen().CellAt(29, 6).Glyph, 0xDA);
  EXPECT_EQ(Screen().CellAt(53, 14).Glyph, 0xD9);
  EXPECT_EQ(Screen().CellAt(29, 7).Attr, 0x09);
  EXPECT_EQ(AttrRuns(Screen(), 7), "07*28 09*1 70*23 09*1 07*27");
  for (int c = 1; c <= 15; ++c) {
    SCOPED_TRACE(c);
    for (int at = 0; at < 3; ++at) {
      EXPECT_EQ(Screen().CellAt(PreviewColumn(c) + 6 + at, PreviewRow(c)).Attr, c) << "the PCBoard colour itself";
      EXPECT_EQ(Screen().CellAt(PreviewColumn(c) + 18 + at, PreviewRow(c)).Attr, 0) << "no mapping yet";
    }
  }
}

TEST_F(ColourScreensTest, EscOnEveryScreenAsksFifteenTimesAndKeepsTheMap) {
  // Two alternating values, so an entry that was overwritten or moved to a neighbouring colour
  // would show in the comparison.
  for (int k = 1; k <= 15; ++k) record.ColourMap(k) = static_cast<std::uint8_t>(k % 2 == 0 ? 14 : 3);
  const ConfigRecord before = record;
  PushRepeated(Esc, 14);
  EXPECT_THROW(MapPcbColours(console, menu, record), KeyScriptExhausted) << "a fifteenth screen waits";
  // The fifteenth prompt asks for white.
  EXPECT_EQ(AttrRuns(Screen(), 4), "07*45 0F*4 07*31");
  // The second call starts over at colour 1, so it needs all fifteen keys again; the fourteen used
  // above do not count.
  PushRepeated(Esc, 15);
  MapPcbColours(console, menu, record);
  EXPECT_EQ(frontend.KeysLeft(), 0u);
  EXPECT_EQ(RecordBytes(record), RecordBytes(before));
}

TEST_F(ColourScreensTest, EachPickLandsInTheMapAndShowsOnTheNextPreview) {
  // BLue for colour 1, then the next screen is for colour 2.
  Push(Pick(5));
  // One pick answers the first screen only. The throw comes from the second, whose preview already
  // has the new colour.
  EXPECT_THROW(MapPcbColours(console, menu, record), KeyScriptExhausted);
  EXPECT_EQ(record.ColourMap(1), 9);
  EXPECT_EQ(RowAttrs(Screen(), 19, 20, 22), "09 09 09") << "light blue mapped block";
  EXPECT_EQ(RowAttrs(Screen(), 4, 46, 49), "02 02 02 02") << "the prompt asks for green";

  ConfigRecord full;
  PopupMenu again(console);
  const std::uint8_t colours[] = {2, 3, 4, 5, 9, 14, 15};
  // Fifteen colours go through seven entries in turn, so colour 8 takes entry 1 again.
  for (int k = 1; k <= 15; ++k) Push(Pick((k - 1) % 7 + 1));
  MapPcbColours(console, again, full);
  for (int k = 1; k <= 15; ++k) EXPECT_EQ(full.ColourMap(k), colours[(k - 1) % 7]) << k;
  // Filling the map must leave the separator colour as it was.
  EXPECT_EQ(full.SeparatorAttr, 0);
}

// One screen mid-way: colours 1 to 3 mapped (3 with a value from elsewhere
// above 15, which blinks), colour 4 asked.
TEST_F(ColourScreensTest, APreviewScreenCellForCell) {
  record.ColourMap(1) = 9;
  record.ColourMap(2) = 14;
  record.ColourMap(3) = 28;
  // Esc keeps the three values set above and moves on, which leaves the screen for colour 4
  // waiting.
  Push({Esc, Esc, Esc});
  EXPECT_THROW(MapPcbColours(console, menu, record), KeyScriptExhausted);
  ExpectSnapshot(Screen(), "pcb_colours_fourth");
  // The stored 28 is 1C in hex: the low four bits give C, and a value above 15 adds the blink bit
  // 80, hence 8C. Colour 3 stands on row 21.
  EXPECT_EQ(RowAttrs(Screen(), 21, 20, 22), "8C 8C 8C");
}

}  // namespace
}  // namespace quill

/*
 * Drives the full-screen viewer with scripted keys on a headless front end and checks the window
 * it had drawn at each wait for a key. A script's file goes through a feed in small blocks, its
 * keys are queued before the viewer starts, and the surfaces kept at each wait are then cut down
 * to four facts: height, top row, last file row and status row. Tests about what stays on the
 * console, or about leaving by an exception, call the viewer directly instead. The last test draws
 * a canvas straight onto a surface, with no keys at all. Rows and columns count from 1 throughout.
 */
#include "view/ViewerScreen.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "screen/Clock.h"
#include "screen/KeyCodes.h"
#include "screen/ProgramExit.h"
#include "screen/ScreenDump.h"
#include "screen/TextConsole.h"
#include "support/HeadlessFrontend.h"
#include "support/KeyNames.h"
#include "support/RowAttrs.h"
#include "view/CanvasLayout.h"
#include "view/FeedFixture.h"

namespace quill {
namespace {

using namespace test_support;  // the key names
// Queued after each script's own keys, so that the viewer ends even when the script itself never
// leaves it.
constexpr Key Quit = Key::Char('q');
// White (15) on brown (6), the look of a search match; it has to differ from the startup attribute
// for the marking test to mean anything.
constexpr std::uint8_t MatchAttr = 0x6F;

// Row n of the file reads "row n", so the text at the top of a window tells directly which row the
// viewer has scrolled to.
std::string NumberedRows(int count) {
  std::string file;
  for (int row = 1; row <= count; ++row) file += "row " + std::to_string(row) + "\r\n";
  return file;
}

// For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
// text is erased; an empty text stays empty.
std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Glyphs are taken as raw bytes, so CP437 letters compare equal to the bytes of the file; trailing
// blanks go, because the surface is as wide as the screen.
std::string SurfaceRow(const TallSurface& surface, int row) {
  std::string text;
  for (int column = 1; column <= ScreenModel::Columns; ++column)
    text += static_cast<char>(surface.At(column, row).Glyph);
  return Trimmed(text);
}

// Bottom is the last row of the file on view, one above the status row, not the last row of the
// window.
struct Shown {
  int Rows;
  std::string Top, Bottom, Status;
};

// Works from the surface's own height, so the same checks hold for windows of 24, 25 or 50 rows.
Shown ShownOn(const TallSurface& surface) {
  return {surface.Rows, SurfaceRow(surface, 1), SurfaceRow(surface, surface.Rows - 1),
          SurfaceRow(surface, surface.Rows)};
}

// The tests fill this by position, as in {file, keys, 64, 25, false}, so the order of the fields
// matters and a new one belongs at the end.
struct Script {
  std::string File;
  std::vector<Key> Keys;
  std::size_t BlockSize = 64;  // small blocks: the layout goes on as the keys come
  int WindowRows = ScreenModel::Rows;
  bool Patient = true;  // each key waits for the screen to ask for it
};

// The window as it stood each time the viewer waited for a key.
std::vector<Shown> RunViewerScript(Script script, HeadlessFrontend& frontend) {
  FeedOf fixture(script.File, script.BlockSize);
  frontend.SetSurfaceRows(script.WindowRows);
  frontend.SetPatientTyping(script.Patient);
  // Input the caller has already queued on the front end comes before these keys; the tall window
  // test relies on that to mix resizes with keys.
  for (const Key key : script.Keys) frontend.PushKey(key);
  frontend.PushKey(Quit);
  UnpacedClock clock;
  TextConsole console(frontend, clock);
  RunViewer(console, "FILES.BBS", fixture.Feed());
  std::vector<Shown> shown;
  // One entry per wait: entry 0 is the window before the first key, and with patient typing entry
  // n is the window after n keys.
  for (const TallSurface& surface : frontend.SurfacesAtKeys()) shown.push_back(ShownOn(surface));
  return shown;
}

std::vector<Shown> RunViewerScript(Script script) {
  HeadlessFrontend frontend;
  return RunViewerScript(std::move(script), frontend);
}

// The keys' table is the position's; here they go through the viewer,
// which lays the file out as far as each move needs.
TEST(ViewerScreenTest, ScrollingKeysLayTheFileOutAsFarAsTheWindowGoes) {
  // A 25-row window shows 24 rows of the file, so the lowest top for 100 rows is 100 - 24 + 1 =
  // 77. Five pages would reach 121 and stop at 77; a page up from there gives 77 - 24 = 53.
  const std::pair<std::vector<Key>, int> cases[] = {
      {{}, 1},
      {{Key::Char(' '), Key::Char('j'), Key::Char('j'), Key::Char('k')}, 26},
      {{PageDown, PageDown, PageDown, PageDown, PageDown}, 77},
      {{End, PageUp}, 53},
      {{Key::Char('G'), Key::Char('g')}, 1},
  };
  for (const auto& [keys, firstRow] : cases) {
    // The last entry is the window at the wait for the closing q, when all keys of the case have
    // taken effect.
    const Shown last = RunViewerScript({NumberedRows(100), keys}).back();
    EXPECT_EQ(last.Top, "row " + std::to_string(firstRow));
    EXPECT_EQ(last.Bottom, "row " + std::to_string(firstRow + 23));
  }
}

TEST(ViewerScreenTest, TheStatusRowSaysHowFarTheLayoutIsUntilItReachesTheEnd) {
  // The file is far longer than one 256-byte block, so the first two windows come before its end
  // is known. The four waits are those for PageDown, End, Home and the closing q.
  const std::vector<Shown> shown = RunViewerScript({NumberedRows(2000), {PageDown, End, Home}, 256});
  ASSERT_EQ(shown.size(), 4u);
  const std::string keys = "  / Search  q Quit";
  EXPECT_TRUE(shown[0].Status.starts_with(" FILES.BBS ")) << shown[0].Status;
  EXPECT_TRUE(shown[0].Status.ends_with(keys)) << shown[0].Status;
  // While rows are still to come the total carries a "+", and the real total must not show yet.
  for (const int at : {0, 1}) {
    const std::string& status = shown[static_cast<std::size_t>(at)].Status;
    const std::size_t place = status.find("Row ");
    ASSERT_NE(place, std::string::npos) << status;
    EXPECT_NE(status.find("+ ", place), std::string::npos) << status;  // "Row 1 of 40+ 1%"
    EXPECT_EQ(status.find("2,000", place), std::string::npos) << status;
  }
  // The percentage goes by the last row on view: 1,977 + 23 is row 2,000, hence 100%, while at the
  // top it is 24 of 2,000, cut to 1%.
  EXPECT_NE(shown[2].Status.find("Row 1,977 of 2,000 100%" + keys), std::string::npos) << shown[2].Status;
  EXPECT_NE(shown[3].Status.find("Row 1 of 2,000 1%" + keys), std::string::npos) << shown[3].Status;
}

TEST(ViewerScreenTest, RowsShownEarlyAreDrawnAgainOnceTheLayoutChangesThem) {
  // The last bytes go back to the top and draw over its first row.
  const std::string file = NumberedRows(300) + "\x1b[1;1HCHANGED";
  // End forces the layout through to the closing escape sequence, and Home then shows row 1 again.
  // "CHANGED" is longer than "row 1", so nothing of the old text is left behind it.
  const std::vector<Shown> shown = RunViewerScript({file, {End, Home}});
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].Top, "row 1");
  EXPECT_EQ(shown[2].Top, "CHANGED");
}

TEST(ViewerScreenTest, EscStopsTheLayoutOfTheRestAndTheViewStaysUsable) {
  // Esc is read while End lays out the rest, long before the end.
  const std::vector<Shown> shown = RunViewerScript({NumberedRows(100'000), {End, Esc, Down}, 64, 25, false});
  ASSERT_EQ(shown.size(), 3u);  // Esc did not end the viewer: it stopped the layout
  EXPECT_NE(shown[1].Status.find("+ "), std::string::npos) << shown[1].Status;
  EXPECT_EQ(shown[1].Status.find("100,000"), std::string::npos) << shown[1].Status;
  // substr(4) skips "row "; where the layout stopped is not fixed, so the test only asks that Down
  // moves one row on from there.
  EXPECT_EQ(shown[2].Top, "row " + std::to_string(std::stoi(shown[1].Top.substr(4)) + 1));
}

TEST(ViewerScreenTest, QDuringTheLayoutOfTheRestStopsItAndLeaves) {
  HeadlessFrontend frontend;
  // The single wait is the one for End; the q is taken during the layout, and the viewer leaves
  // without waiting again.
  const std::vector<Shown> shown =
      RunViewerScript({NumberedRows(100'000), {End, Key::Char('q'), Down}, 64, 25, false}, frontend);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_EQ(frontend.KeysLeft(), 2u);  // never read: the Down, and the q the script ends with
}

TEST(ViewerScreenTest, ATallWindowShowsCanvasOnEveryRowButTheStatusRow) {
  HeadlessFrontend frontend;
  frontend.PushKey(PageDown);
  frontend.PushResize(30);
  frontend.PushResize(50);
  frontend.PushKey(End);
  const std::vector<Shown> shown = RunViewerScript({NumberedRows(100), {}, 64, 40}, frontend);
  // A resize ends a wait just as a key does: PageDown, two resizes, End and the closing q make
  // five.
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0].Rows, 40);
  EXPECT_EQ(shown[0].Bottom, "row 39");
  EXPECT_TRUE(shown[0].Status.starts_with(" FILES.BBS ")) << shown[0].Status;
  EXPECT_EQ(shown[1].Top, "row 40");  // a page is the window's height
  EXPECT_EQ(shown[1].Bottom, "row 78");
  EXPECT_EQ(shown[2].Rows, 30);  // fewer rows, the same top
  EXPECT_EQ(shown[2].Top, "row 40");
  EXPECT_EQ(shown[2].Bottom, "row 68");
  EXPECT_EQ(shown[3].Rows, 50);  // more rows, laid out as far as they go
  EXPECT_EQ(shown[3].Top, "row 40");
  EXPECT_EQ(shown[3].Bottom, "row 88");
  // With 50 rows, 49 show the file, so the last top is 100 - 49 + 1 = 52.
  EXPECT_EQ(shown[4].Top, "row 52");
  EXPECT_EQ(shown[4].Bottom, "row 100");
  EXPECT_EQ(SurfaceRow(frontend.SurfacesAtKeys().back(), 49), "row 100");
}

// The cast keeps bytes from 80h up from turning negative where char is signed; the CP437 search
// types such a byte.
Key Char(char c) { return Key::Char(static_cast<std::uint8_t>(c)); }

std::vector<Key> Typed(std::string_view text) {
  std::vector<Key> keys;
  for (const char c : text) keys.push_back(Char(c));
  return keys;
}

// Lets single keys and typed words stand side by side in one script, in the order given.
std::vector<Key> Join(std::initializer_list<std::vector<Key>> parts) {
  std::vector<Key> keys;
  for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
  return keys;
}

// Rows 1, 30 and 120 hold one match each and row 250 two, in different case. All lie above row
// 277, the last possible top in a 25-row window, so each match can be brought to the top row.
std::string ListWithWords() {
  std::string file;
  for (int row = 1; row <= 300; ++row) {
    std::string text = "entry " + std::to_string(row);
    if (row == 1 || row == 30 || row == 120) text += " Telix 3.22";
    if (row == 250) text += " TELIX and telix";
    file += text + "\r\n";
  }
  return file;
}

TEST(ViewerScreenTest, SlashFindsTheNextRowHoldingTheTextAndNAndShiftNGoOn) {
  // Fourteen keys and the closing q give the fifteen windows listed below. Row 1 matches too, but
  // the search starts below the top row and so lands on row 30 first.
  const std::vector<Key> keys = Join({{Char('/')},
                                      Typed("tElIx"),
                                      {Enter, Char('n'), Char('n'), Char('n')},
                                      {Char('N'), Char('N'), Char('N'), Char('N')}});
  const std::vector<Shown> shown = RunViewerScript({ListWithWords(), keys});
  const std::string first = "entry 1 Telix 3.22", second = "entry 30 Telix 3.22", third = "entry 120 Telix 3.22",
                    last = "entry 250 TELIX and telix";
  const std::vector<std::string> tops = {
      first,                                       // before the search
      first,  first,  first, first, first, first,  // the prompt, as the text is typed
      second,                                      // Enter: from the row after the top
      third,  last,
      last,  // n: no more below
      third,  second,
      first,  // N: up to the first row too
      first,  // N: nothing above
  };
  ASSERT_EQ(shown.size(), tops.size());
  for (std::size_t at = 0; at < tops.size(); ++at) EXPECT_EQ(shown[at].Top, tops[at]) << at;
  EXPECT_EQ(shown[1].Status, "/_");
  EXPECT_EQ(shown[6].Status, "/tElIx_");
  EXPECT_TRUE(shown[7].Status.starts_with(" FILES.BBS")) << shown[7].Status;
  // A failed search leaves the window where it is and says so in the status row, with the text as
  // it was typed.
  EXPECT_TRUE(shown[10].Status.starts_with(" \"tElIx\" not found")) << shown[10].Status;
  EXPECT_TRUE(shown[14].Status.starts_with(" \"tElIx\" not found")) << shown[14].Status;
}

TEST(ViewerScreenTest, TheMatchesOnViewAreMarked) {
  HeadlessFrontend frontend;
  // Enter goes to row 30, and the two n to rows 120 and 250.
  RunViewerScript({ListWithWords(), Join({{Char('/')}, Typed("telix"), {Enter, Char('n'), Char('n')}})}, frontend);
  const TallSurface& surface = frontend.SurfacesAtKeys().back();
  ASSERT_EQ(SurfaceRow(surface, 1), "entry 250 TELIX and telix");
  for (int column = 1; column <= 30; ++column) {
    // "entry 250 " takes ten columns, so TELIX stands in 11 to 15 and telix in 21 to 25; both are
    // marked, whatever their case.
    const bool inMatch = (column >= 11 && column <= 15) || (column >= 21 && column <= 25);
    EXPECT_EQ(surface.At(column, 1).Attr, inMatch ? MatchAttr : ScreenModel::StartupAttr) << column;
  }
  EXPECT_EQ(surface.At(11, 2).Attr, ScreenModel::StartupAttr);
}

TEST(ViewerScreenTest, ThePromptEditsAndEscOrAnEmptyTextCancelsIt) {
  struct Case {
    const char* Name;
    std::vector<Key> Keys;
    std::string Top;
    std::string StatusStart;
  };
  // The first case types "xxtelix", takes off its last x and types it again, so the message shows
  // whether the backspace worked: ignored, it would read "xxtelixx". In the second, a Z left in
  // the prompt would keep "entry 29" from being found.
  const Case cases[] = {
      {"backspace edits", Join({{Char('/')}, Typed("xxtelix"), {Key::Char(KeyChar::Backspace)}, Typed("x"), {Enter}}),
       "entry 1 Telix 3.22", " \"xxtelix\" not found"},
      {"delete edits too", Join({{Char('/'), Char('Z'), Key::Char(0x7F)}, Typed("entry 29"), {Enter}}), "entry 29",
       " FILES.BBS"},
      {"Esc leaves the prompt", Join({{Char('/')}, Typed("telix"), {Esc}}), "entry 1 Telix 3.22", " FILES.BBS"},
      {"backspace on an empty prompt leaves it",
       {Char('/'), Key::Char(KeyChar::Backspace)},
       "entry 1 Telix 3.22",
       " FILES.BBS"},
      {"Enter alone finds the last text again", Join({{Char('/')}, Typed("telix"), {Enter, Char('/'), Enter}}),
       "entry 120 Telix 3.22", " FILES.BBS"},
      {"n before any search", {Char('n')}, "entry 1 Telix 3.22", " Nothing to find"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const Shown last = RunViewerScript({ListWithWords(), c.Keys}).back();
    EXPECT_EQ(last.Top, c.Top);
    EXPECT_TRUE(last.Status.starts_with(c.StatusStart)) << last.Status;
  }
}

TEST(ViewerScreenTest, ASearchFindsCp437LettersInTheOtherCase) {
  // In CP437, 8Eh is Ä and 84h is ä, so folding the case of ASCII letters alone would miss this
  // row.
  const std::string file = NumberedRows(50) + "K\x8ESE\r\n" + NumberedRows(50);
  const Shown last = RunViewerScript({file, Join({{Char('/')}, Typed("k\x84se"), {Enter}})}).back();
  EXPECT_EQ(last.Top, "K\x8ESE");
}

TEST(ViewerScreenTest, EscAndQLeaveWithTheCanvasOnViewAndTheStatusRowCleared) {
  for (const Key leave : {Esc, Key::Char('q'), Key::Char('Q')}) {
    HeadlessFrontend frontend;
    frontend.PushKeys({Down, leave, Down});
    UnpacedClock clock;
    TextConsole console(frontend, clock);
    FeedOf fixture(NumberedRows(50));
    RunViewer(console, "FILES.BBS", fixture.Feed());
    EXPECT_EQ(frontend.KeysLeft(), 1u);  // the Down after it is never read
    // Down has moved the top to row 2, so the 24 rows left on the console are rows 2 to 25 of the
    // file.
    EXPECT_EQ(Trimmed(RowText(console.Screen(), 1)), "row 2");
    EXPECT_EQ(Trimmed(RowText(console.Screen(), 24)), "row 25");
    EXPECT_EQ(Trimmed(RowText(console.Screen(), 25)), "");
    EXPECT_EQ(RowAttrs(console.Screen(), 25, 1, 1), "07");
    EXPECT_EQ(console.CursorColumn(), 1);
    EXPECT_EQ(console.CursorRow(), 25);
    EXPECT_FALSE(frontend.Surface());  // the screen is on view again
  }
}

// PuTTY's and xterm's 80x24: 23 rows of the file and the status row, and
// the same 23 rows left on view with the cursor on the row below them.
TEST(ViewerScreenTest, AWindowOf24RowsShows23RowsAndTheStatusRow) {
  HeadlessFrontend frontend;
  frontend.SetSurfaceRows(24);
  frontend.PushKeys({PageDown, Quit});
  UnpacedClock clock;
  TextConsole console(frontend, clock);
  FeedOf fixture(NumberedRows(100));
  RunViewer(console, "FILES.BBS", fixture.Feed());
  const std::vector<TallSurface>& surfaces = frontend.SurfacesAtKeys();
  ASSERT_EQ(surfaces.size(), 2u);
  const Shown first = ShownOn(surfaces[0]);
  EXPECT_EQ(first.Rows, 24);
  EXPECT_EQ(first.Top, "row 1");
  EXPECT_EQ(first.Bottom, "row 23");
  // All 100 rows are laid out before the first key, so the total has no "+"; 23 of 100 rows gives
  // 23%.
  EXPECT_TRUE(first.Status.ends_with("Row 1 of 100 23%  / Search  q Quit")) << first.Status;
  EXPECT_EQ(ShownOn(surfaces[1]).Top, "row 24");  // a page is 23 rows
  EXPECT_EQ(Trimmed(RowText(console.Screen(), 1)), "row 24");
  EXPECT_EQ(Trimmed(RowText(console.Screen(), 23)), "row 46");
  EXPECT_EQ(Trimmed(RowText(console.Screen(), 24)), "");
  EXPECT_EQ(console.CursorRow(), 24);
}

TEST(ViewerScreenTest, CtrlBreakEndsTheViewerAsEverywhere) {
  HeadlessFrontend frontend;
  frontend.PushKey(Down);
  frontend.PushStop(StopRequest::Break);
  UnpacedClock clock;
  TextConsole console(frontend, clock);
  FeedOf fixture(NumberedRows(50));
  // The stop leaves the viewer as a ProgramExit exception; without the FAIL, a viewer that simply
  // returned would pass unnoticed.
  try {
    RunViewer(console, "FILES.BBS", fixture.Feed());
    FAIL() << "the viewer went on after Ctrl-Break";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.ExitCode, 255);
  }
}

TEST(ViewerScreenTest, CanvasCellsReachTheSurfaceAsGlyphsWithTheirColours) {
  Canvas canvas;
  // 0Dh, 1Bh, 07h and 0Ah are control codes in a text stream, but in a canvas cell they are glyphs
  // and must arrive unchanged, attribute included.
  canvas.Set(1, 1, Cell{0x0D, 0x1F});
  canvas.Set(2, 1, Cell{0x1B, 0x8C});
  canvas.Set(3, 1, Cell{0x07, 0x70});
  canvas.Set(80, 2, Cell{0x0A, 0x02});
  TallSurface surface(30);
  DrawViewer(surface, canvas, 1, "", std::string(80, 'S'));
  EXPECT_EQ(surface.At(1, 1), (Cell{0x0D, 0x1F}));
  EXPECT_EQ(surface.At(2, 1), (Cell{0x1B, 0x8C}));
  EXPECT_EQ(surface.At(3, 1), (Cell{0x07, 0x70}));
  EXPECT_EQ(surface.At(80, 2), (Cell{0x0A, 0x02}));
  // Rows below the last cell set are drawn as blanks down to row 29; row 30 belongs to the status
  // text, in black on grey across its full width.
  EXPECT_EQ(surface.At(1, 3), Canvas::Blank);
  EXPECT_EQ(surface.At(1, 29), Canvas::Blank);
  EXPECT_EQ(surface.At(1, 30), (Cell{'S', 0x70}));
  EXPECT_EQ(surface.At(80, 30), (Cell{'S', 0x70}));
}

}  // namespace
}  // namespace quill

#include "setup/RunSetup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "config/ConfigRecord.h"
#include "screen/ProgramExit.h"
#include "screen/ScreenDump.h"
#include "screen/ScreenModel.h"
#include "setup/SetupTestSupport.h"
#include "support/JoinedRows.h"
#include "support/RowAttrs.h"
#include "support/VirtualClock.h"

namespace quill {
namespace {

using namespace quill::testing;
using test_support::JoinedRows;

class RunSetupTest : public ::testing::Test, protected ConsoleHarness {
 protected:
  RunSetupTest() {
    paths.SettingsFile = scratch.Path() / "quill.cfg";
    paths.WorkFile = scratch.Path() / "files.2";
  }

  // Walks the main menu to item 5 from wherever the bar starts.
  void PushSaveAndQuit() { Push({End, Enter}); }

  // A record with stale derived fields and one mapping the table lacks.
  static std::vector<std::uint8_t> StoredRecord() {
    ConfigRecord record;
    record.SetSeparatorText("-=[ OLD ]=-");
    record.SeparatorAttr = 14;
    record.SetSeparatorCode("99");
    record.ColourMap(1) = 9;
    record.AnsiMap(1) = 2;    // stale: 9 derives 4
    record.ColourMap(2) = 0;  // never chosen: the 6 stays
    record.AnsiMap(2) = 6;
    record.ColourMap(3) = 28;  // not one of the seven: the 1 stays
    record.AnsiMap(3) = 1;
    record.ColourMap(15) = 15;
    return RecordBytes(record);
  }

  ScratchDirectory scratch;
  QuillPaths paths;
};

TEST_F(RunSetupTest, EscRedrawsTheMainMenuWithTheFirstItemHighlighted) {
  Push({Down, Down, Esc});
  // The second pass waits for a key when the script ends.
  EXPECT_THROW(RunSetup(console, paths), KeyScriptExhausted);
  ExpectSnapshot(Screen(), "main_menu");
  // The bar is back on item 1, whatever item the Esc was pressed on.
  EXPECT_EQ(AttrRuns(Screen(), 5), "07*23 01*1 70*32 01*1 07*23");
  for (int row = 6; row <= 9; ++row) EXPECT_EQ(AttrRuns(Screen(), row), "07*23 01*1 07*32 01*1 07*23") << row;
  EXPECT_EQ(Screen().CursorShape(), CursorLook::Hidden);
}

TEST_F(RunSetupTest, EscKeepsTheWorkingRecord) {
  WriteBytes(paths.SettingsFile, StoredRecord());
  Push({Esc, Down, Esc, Esc});
  PushSaveAndQuit();
  ASSERT_EQ(RunSetup(console, paths).ExitCode, 0);
  const std::vector<std::uint8_t> saved = ReadBytes(paths.SettingsFile);
  ASSERT_EQ(saved.size(), ConfigRecordSize);
  // Only the derived bytes may differ from what was stored.
  const std::vector<std::uint8_t> stored = StoredRecord();
  for (std::size_t at = 0; at < 74; ++at) EXPECT_EQ(saved[at], stored[at]) << at;
  for (std::size_t at = 77; at < 92; ++at) EXPECT_EQ(saved[at], stored[at]) << at;
}

TEST_F(RunSetupTest, SaveWithoutASettingsFileWritesAnEmptyRecord) {
  PushSaveAndQuit();
  EXPECT_EQ(RunSetup(console, paths).ExitCode, 0);
  EXPECT_EQ(ReadBytes(paths.SettingsFile), std::vector<std::uint8_t>(ConfigRecordSize, 0));
}

TEST_F(RunSetupTest, SaveRewritesTheFileWithTheDerivedCodesRecomputed) {
  std::vector<std::uint8_t> stored = StoredRecord();
  stored.resize(200, 0xAA);  // a longer file: only the first 107 bytes count
  WriteBytes(paths.SettingsFile, stored);
  PushSaveAndQuit();
  ASSERT_EQ(RunSetup(console, paths).ExitCode, 0);

  std::vector<std::uint8_t> expected = StoredRecord();
  expected[74] = 2;  // SeparatorCode "33" from yellow
  expected[75] = '3';
  expected[76] = '3';
  expected[91 + 1] = 4;   // light blue
  expected[91 + 2] = 6;   // kept
  expected[91 + 3] = 1;   // kept
  expected[91 + 15] = 7;  // white
  EXPECT_EQ(ReadBytes(paths.SettingsFile), expected);
}

TEST_F(RunSetupTest, TheGoodbyeScreenHoldsOnlyItsLineWithTheCursorShownBelow) {
  PushSaveAndQuit();
  ASSERT_EQ(RunSetup(console, paths).ExitCode, 0);
  EXPECT_EQ(ScreenText(Screen()), "THNX FoR USiNG MY AWFuL TooL :)\n");
  for (int row = 1; row <= ScreenModel::Rows; ++row) {
    EXPECT_EQ(RowAttrs(Screen(), row), RowAttrs(ScreenModel(), row)) << "row " << row << " in attribute 07";
  }
  EXPECT_EQ(Screen().CursorColumn(), 1);
  EXPECT_EQ(Screen().CursorRow(), 2);
  EXPECT_EQ(Screen().CursorShape(), CursorLook::Default);
  EXPECT_EQ(Screen().CurrentAttr(), 7);
}

TEST_F(RunSetupTest, AFailedSaveSaysWhyAndEndsWithOne) {
  struct Case {
    const char* Name;
    std::filesystem::path SettingsFile;
    std::string Message;
  };
  // Root may write anywhere, so the failures come from the shape of the
  // tree: the settings file links into a missing directory, or its parent
  // is a file. Each line names one path: the one that refused.
  std::filesystem::create_symlink("nowhere/quill.cfg", scratch.Path() / "linked.cfg");
  WriteBytes(scratch.Path() / "plain", {1, 2, 3});
  const Case cases[] = {
      {"link into a missing directory", scratch.Path() / "linked.cfg",
       "SeTTiNGS NoT SaVeD: Cannot create a file in " + (scratch.Path() / "nowhere").string() +
           ": No such file or directory"},
      {"parent is a file", scratch.Path() / "plain" / "quill.cfg",
       "SeTTiNGS NoT SaVeD: Cannot create a file in " + (scratch.Path() / "plain").string() + ": Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    HeadlessFrontend keys;
    VirtualClock clock;
    TextConsole screen(keys, clock);
    keys.PushKeys({End, Enter});
    QuillPaths failing = paths;
    failing.SettingsFile = c.SettingsFile;
    const ModeOutcome outcome = RunSetup(screen, failing);
    EXPECT_EQ(outcome.ExitCode, 1);
    EXPECT_EQ(outcome.Lines, std::vector<std::string>{c.Message});

    EXPECT_EQ(RowText(screen.Screen(), 1).rfind("THNX FoR USiNG MY AWFuL TooL :)", 0), 0u);
    EXPECT_EQ(JoinedRows(screen.Screen(), 2), c.Message);
    EXPECT_EQ(screen.Screen().CellAt(1, 2).Attr, 0x0C) << "light red";
    EXPECT_EQ(screen.Screen().CursorShape(), CursorLook::Default);
    EXPECT_EQ(screen.CurrentAttr(), 7);
  }
  EXPECT_EQ(ReadBytes(scratch.Path() / "plain"), (std::vector<std::uint8_t>{1, 2, 3}));
}

// Settings that cannot be read are not replaced by the defaults: the setup
// says why and ends, and the file stays as it is.
TEST_F(RunSetupTest, SettingsThatCannotBeReadAreShownAndLeftAlone) {
  ASSERT_EQ(::mkfifo(paths.SettingsFile.c_str(), 0600), 0);
  Push({End, Enter});  // a Save & Quit, should the menu come up
  const ModeOutcome outcome = RunSetup(console, paths);
  const std::string message = "Cannot read the settings file " + paths.SettingsFile.string() +
                              ": Not a regular file - the settings file is left as it is.";
  EXPECT_EQ(outcome.ExitCode, 1);
  EXPECT_EQ(outcome.Lines, std::vector<std::string>{message});
  EXPECT_EQ(JoinedRows(Screen(), 1), message);
  EXPECT_EQ(Screen().CellAt(1, 1).Attr, 0x0C) << "light red";
  EXPECT_TRUE(std::filesystem::is_fifo(paths.SettingsFile));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Path()), {}), 1);
}

TEST_F(RunSetupTest, AMissingRootDirectoryIsNotMadeButItsOwnDirectoriesAre) {
  // A QUILL_ROOT that is not there is the user's mistake: it is reported,
  // not created. The default XDG directories are ours and are made.
  const std::filesystem::path missingRoot = scratch.Path() / "no-such-root";
  QuillPaths rooted = paths;
  rooted.SettingsFile = missingRoot / "quill.cfg";
  rooted.OwnDirectories = false;
  Push({End, Enter});
  EXPECT_EQ(RunSetup(console, rooted).ExitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(missingRoot));

  HeadlessFrontend keys;
  VirtualClock clock;
  TextConsole screen(keys, clock);
  keys.PushKeys({End, Enter});
  QuillPaths owned = paths;
  owned.SettingsFile = scratch.Path() / "config" / "quill" / "quill.cfg";
  owned.OwnDirectories = true;
  EXPECT_EQ(RunSetup(screen, owned).ExitCode, 0);
  EXPECT_EQ(std::filesystem::file_size(owned.SettingsFile), 107u);
}

TEST_F(RunSetupTest, CtrlBreakEndsWith255AndSavesNothing) {
  struct Case {
    const char* Name;
    std::vector<Key> Before;
  };
  const Case cases[] = {
      {"in the main menu", {Down, Down}},
      {"in the separator colour list", {Down, Enter, Down, Down, Down, Down, Down}},
      {"after a colour pick, in the next", {Down, Enter, Enter, Down, Down, Enter, Down}},
      {"between PCBoard colours", {Down, Down, Enter, Enter, Down, Enter}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteBytes(paths.SettingsFile, StoredRecord());
    HeadlessFrontend keys;
    VirtualClock clock;
    TextConsole screen(keys, clock);
    for (const Key key : c.Before) keys.PushKey(key);
    keys.PushStop(StopRequest::Break);
    try {
      RunSetup(screen, paths);
      ADD_FAILURE() << "the setup went on after Ctrl-Break";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.ExitCode, 255);
    }
    EXPECT_EQ(ReadBytes(paths.SettingsFile), StoredRecord());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Path()), {}), 1)
        << "no stray file beside the settings";
  }
}

TEST_F(RunSetupTest, EveryItemReturnsToTheMenuAndEditsReachTheFile) {
  // Item 1: type "ab" (the editor upper-cases), item 2: white, item 3: red
  // for every PCBoard colour, item 4: the About screen, Esc; then save.
  Push({Enter});
  frontend.PushText("ab");
  Push({Enter});
  Push({Down, Enter, Up, Enter});
  Push({Down, Down, Enter});
  for (int k = 1; k <= 15; ++k) Push({Down, Down, Enter});
  Push({Down, Down, Down, Enter, Esc});
  PushSaveAndQuit();
  ASSERT_EQ(RunSetup(console, paths).ExitCode, 0);
  EXPECT_EQ(frontend.KeysLeft(), 0u);

  std::vector<std::uint8_t> expected(ConfigRecordSize, 0);
  expected[0] = 2;
  expected[1] = 'A';
  expected[2] = 'B';
  expected[73] = 15;
  expected[74] = 2;
  expected[75] = '3';
  expected[76] = '7';
  for (int k = 1; k <= 15; ++k) {
    expected[76 + k] = 4;
    expected[91 + k] = 1;
  }
  EXPECT_EQ(ReadBytes(paths.SettingsFile), expected);
  EXPECT_FALSE(clock.Pauses().empty()) << "the About screen ran";
}

// What a sysop types is what is saved: capitals and ;<=>?@ are text, and
// Alt+X or Shift+F3 type nothing.
TEST_F(RunSetupTest, TypedCapitalsAndPunctuationReachTheFieldAndTheFile) {
  Push({Enter});
  frontend.PushText(" Lantern BBS ;<=>?@");
  Push({Key::Scan(AltLetterScanCode('x')), Key::Scan(ScanCode::ShiftF1 + 2), Key::Scan(ScanCode::F8)});
  Push({Enter});
  // Item 1 again: the editor starts from what was typed, cursor on its first character.
  Push({Enter});
  frontend.PushText("!");
  Push({Key::Scan(ScanCode::F9), Enter});
  PushSaveAndQuit();
  ASSERT_EQ(RunSetup(console, paths).ExitCode, 0);
  EXPECT_EQ(frontend.KeysLeft(), 0u);

  const std::string typed = " LANTERN BBS ;<=>?@\xDF";
  const std::vector<std::uint8_t> saved = ReadBytes(paths.SettingsFile);
  ASSERT_EQ(saved.size(), ConfigRecordSize);
  const std::string field = "!\xDC" + typed;
  EXPECT_EQ(saved[0], field.size());
  EXPECT_EQ(std::string(saved.begin() + 1, saved.begin() + 1 + static_cast<std::ptrdiff_t>(field.size())), field);
  for (std::size_t at = 1 + field.size(); at < 74; ++at) EXPECT_EQ(saved[at], 0) << at;
}

// The loop passes again and again over one menu object; the sanitizer
// build reports anything a pass leaves behind.
TEST_F(RunSetupTest, ManyPassesThroughTheLoop) {
  for (int pass = 0; pass < 300; ++pass) Push({Down, Esc});
  for (int pass = 0; pass < 30; ++pass) Push({Down, Enter, Esc});
  PushSaveAndQuit();
  EXPECT_EQ(RunSetup(console, paths).ExitCode, 0);
  EXPECT_EQ(frontend.KeysLeft(), 0u);
  EXPECT_EQ(ReadBytes(paths.SettingsFile), std::vector<std::uint8_t>(ConfigRecordSize, 0));
}

}  // namespace
}  // namespace quill

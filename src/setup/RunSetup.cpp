/*
 * Loads the settings once into a record, then loops between the main menu and the screen it opens
 * until save and quit is chosen. The editing screens change that one record in memory, and only
 * SaveAndQuit here writes it to the file. One PopupMenu serves the main menu and both colour
 * screens, so RunMainMenu sets it up afresh on each round. If loading fails, the loop is never
 * entered.
 */
#include "setup/RunSetup.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/ConfigFile.h"
#include "config/ConfigRecord.h"
#include "screen/Cp437.h"
#include "screen/TextColours.h"
#include "setup/AboutScreen.h"
#include "setup/ColourScreens.h"
#include "setup/SeparatorEditor.h"
#include "toolkit/Banner.h"
#include "toolkit/FailureLine.h"
#include "toolkit/ModeOutcome.h"
#include "toolkit/PopupMenu.h"
#include "toolkit/VideoHelpers.h"

namespace quill {

namespace {
// The values follow the order of MainMenuTexts, counted from 1, so moving or adding a menu line
// means changing both.
enum MainMenuChoice : int {
  ChoiceDeclined = 0,
  ChoiceEditSeparator = 1,
  ChoiceSeparatorColour = 2,
  ChoicePcbColours = 3,
  ChoiceAbout = 4,
  ChoiceSaveAndQuit = 5,
};

// Each exactly the menu's width of 32, so no blanks are added.
constexpr auto MainMenuTexts = std::array{
    Cp437("  [■]  eDiT SePeRaToR LiNe  [■] "), Cp437("  [■] SePeRaToR-LiNe CoLouR [■] "),
    Cp437("  [■]    PCB-CoLouR-CoDeS   [■] "), Cp437("  [■]         aBouT         [■] "),
    Cp437("  [■]      SaVe & QuiT      [■] "),
};
// Size counts CP437 characters, not source bytes: each box glyph takes several bytes in UTF-8 but
// counts once in the 32.
static_assert(MainMenuTexts[0].Size == 32 && MainMenuTexts[1].Size == 32 && MainMenuTexts[2].Size == 32 &&
              MainMenuTexts[3].Size == 32 && MainMenuTexts[4].Size == 32);

constexpr std::uint8_t MainMenuBoxColour = TextColour::Blue;
constexpr auto GoodbyeText = Cp437("THNX FoR USiNG MY AWFuL TooL :)");
constexpr const char* SaveErrorLead = "SeTTiNGS NoT SaVeD: ";
constexpr const char* LeftAlone = " - the settings file is left as it is.";

int RunMainMenu(TextConsole& console, PopupMenu& menu) {
  DrawSetupHeader(console);
  console.SetForeground(MainMenuBoxColour);
  HideCursor(console);
  // Reset comes before the items because a colour screen may have used the same menu since the
  // last round.
  menu.Reset(25, 5, 53);
  for (const auto& text : MainMenuTexts) menu.AddItem(text);
  return menu.Run();
}

ModeOutcome SaveAndQuit(TextConsole& console, PopupMenu& menu, ConfigRecord& record, const QuillPaths& paths) {
  menu.Clear();
  // A directory the user named (QUILL_ROOT) is never made; only our own are.
  const Status saved = SaveConfig(record, paths.SettingsFile, paths.OwnDirectories);
  console.ClearScreen();
  console.WriteLine(GoodbyeText);
  ModeOutcome outcome;
  if (!saved) {
    // Under the goodbye line, so the user learns the settings were lost.
    outcome = FailedOutcome(1, std::string(SaveErrorLead) + saved.Failure().Message());
    // WriteLine has already moved past the goodbye text, so the cursor's row is the free one below
    // it.
    WriteFailureLine(console, console.CursorRow(), outcome.Lines.front());
  }
  // Undoes the HideCursor of RunMainMenu, whether or not the save worked.
  RestoreCursor(console);
  return outcome;
}

// Settings that are there but cannot be read are not edited: a save would
// put the defaults over them.
ModeOutcome RefuseUnreadSettings(TextConsole& console, const Error& error) {
  console.ClearScreen();
  ModeOutcome outcome = FailedOutcome(1, error.Message() + LeftAlone);
  WriteFailureLine(console, 1, outcome.Lines.front());
  RestoreCursor(console);
  return outcome;
}
}  // namespace

ModeOutcome RunSetup(TextConsole& console, const QuillPaths& paths) {
  Result<ConfigRecord> loaded = LoadConfig(paths.SettingsFile);
  if (!loaded) return RefuseUnreadSettings(console, loaded.Failure());
  // A reference into loaded, so loaded must live as long as the loop.
  ConfigRecord& record = loaded.Value();
  PopupMenu menu(console);
  for (;;) {
    switch (RunMainMenu(console, menu)) {
      case ChoiceEditSeparator:
        EditSeparatorLine(console, record);
        break;
      case ChoiceSeparatorColour:
        ChooseSeparatorColour(console, menu, record);
        break;
      case ChoicePcbColours:
        MapPcbColours(console, menu, record);
        break;
      case ChoiceAbout:
        ShowAboutScreen(console);
        break;
      case ChoiceSaveAndQuit:
        return SaveAndQuit(console, menu, record, paths);
      case ChoiceDeclined:
      default:
        // This break leaves only the switch: declining the menu draws it again rather than ending
        // the setup.
        break;
    }
  }
}

}  // namespace quill

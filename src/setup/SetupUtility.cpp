#include "setup/SetupUtility.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "config/ConfigFile.h"
#include "config/ConfigRecord.h"
#include "console/Cp437.h"
#include "console/ScreenModel.h"
#include "console/TextColours.h"
#include "setup/AboutScreen.h"
#include "setup/ColourScreens.h"
#include "setup/SeparatorEditor.h"
#include "setup/SetupHeader.h"
#include "toolkit/PopupMenu.h"
#include "toolkit/VideoHelpers.h"

namespace quill {

namespace {
enum MainMenuChoice : std::int16_t {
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
static_assert(MainMenuTexts[0].Size == 32 && MainMenuTexts[1].Size == 32 && MainMenuTexts[2].Size == 32 &&
              MainMenuTexts[3].Size == 32 && MainMenuTexts[4].Size == 32);

constexpr std::uint8_t MainMenuBoxColour = TextColour::Blue;
constexpr std::uint8_t SaveErrorColour = TextColour::LightRed;
constexpr std::uint8_t PlainColour = TextColour::LightGrey;
constexpr auto GoodbyeText = Cp437("THNX FoR USiNG MY AWFuL TooL :)");
constexpr auto SaveErrorLead = Cp437("SeTTiNGS NoT SaVeD: ");

std::int16_t RunMainMenu(TextConsole& console, PopupMenu& menu) {
  DrawSetupHeader(console);
  console.SetForeground(MainMenuBoxColour);
  HideCursor(console);
  menu.Init(25, 5, 53);
  for (const auto& text : MainMenuTexts) menu.AddItem(text);
  return menu.Run();
}

// One line naming the settings file and why it could not be written. The
// reason names the place where the save failed; when that makes the line
// longer than the screen, the system's own words are kept and the place
// (a parent directory, the temporary file) is left out.
std::string SaveErrorMessage(const std::filesystem::path& settingsFile, std::string_view reason) {
  const std::string file = Utf8ToCp437(settingsFile.string());
  const std::string filePrefix = settingsFile.string() + ": ";
  if (reason.starts_with(filePrefix)) reason.remove_prefix(filePrefix.size());
  const auto compose = [&](std::string_view why) {
    std::string message(SaveErrorLead);
    message += file;
    message += ": ";
    message += Utf8ToCp437(why);
    return message;
  };
  std::string message = compose(reason);
  if (message.size() > ScreenModel::Columns) {
    if (const std::size_t cut = reason.rfind(": "); cut != std::string_view::npos) {
      message = compose(reason.substr(cut + 2));
    }
  }
  return message;
}

int SaveAndQuit(TextConsole& console, PopupMenu& menu, ConfigRecord& record, const QuillPaths& paths) {
  menu.Done();
  // A directory the user named (QUILL_ROOT) is never made; only our own are.
  const SaveResult saved = SaveConfig(record, paths.SettingsFile, paths.OwnDirectories);
  console.ClearScreen();
  console.WriteLine(GoodbyeText);
  if (!saved.Saved) {
    // Under the goodbye line, so the user learns the settings were lost.
    console.SetForeground(SaveErrorColour);
    console.WriteLine(SaveErrorMessage(paths.SettingsFile, saved.Error));
    console.SetForeground(PlainColour);
  }
  RestoreCursor(console);
  return saved.Saved ? 0 : 1;
}
}  // namespace

int RunSetup(TextConsole& console, const QuillPaths& paths) {
  ConfigRecord record;
  LoadConfig(record, paths.SettingsFile);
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
        break;
    }
  }
}

}  // namespace quill

#include "driver/HelpScreen.h"

#include <array>
#include <string>
#include <string_view>

#include "driver/HelpText.h"
#include "platform/Utf8Path.h"
#include "screen/Cp437.h"
#include "screen/TextColours.h"
#include "toolkit/Banner.h"

namespace quill {

namespace {

constexpr std::uint8_t HelpColour = TextColour::Yellow;
constexpr std::uint8_t ContactColour = TextColour::Brown;
constexpr std::uint8_t PlainColour = TextColour::LightGrey;

constexpr auto HelpLines = std::to_array<std::string_view>({
    "NoTHiNG MoRe To SaY aBoUT, BuT USe PaRaMeTeR `PCB`",
    "To CoNVeRT MoST PCB-CoLoR-CoDeS iNTo NoRMaL aNSi-CoDeS !",
    "aLSo uSe /S FoR eaSY SeTuP !",
});
constexpr std::string_view ContactLine = "CoNTaCT Me aT LANTERNS BBS =8) ";

const auto UsageLines = std::to_array<std::string_view>({
    "Usage: quill           convert FILES.BBS in the current directory",
    "       quill pcb       convert, and turn PCBoard @X colour codes into ANSI",
    "       quill pcb AREA  the areas named, directories or lists; --areas=FILE",
    "       quill /s        set up the separator line and the colours",
    HelpWordUsageLine,
    "       quill view      the list as callers see it: [pcb] [--preview] [FILE]",
    "       quill site OUT  the areas as a web site in OUT: [pcb] [AREA...]",
    "       -q, --quiet     anywhere: conversions draw nothing, print only failures",
    "       -v -j N --backup --stdout --entries=name --wait=S: see the manual",
    "",
});

// File names are bytes in the locale's encoding (UTF-8 here); the screen
// shows code page 437.
std::string PathForScreen(const std::filesystem::path& path) { return Utf8ToCp437(PathToUtf8(path)); }

}  // namespace

void ShowHelpScreen(TextConsole& console) {
  console.ClearScreen();
  DrawStandardBanner(console);
  console.WriteLine();
  console.WriteLine();
  console.SetForeground(HelpColour);
  for (const std::string_view line : HelpLines) console.WriteLine(line);
  console.WriteLine();
  console.SetForeground(ContactColour);
  console.WriteLine(ContactLine);
  console.SetForeground(PlainColour);
}

void ShowUsage(TextConsole& console, const QuillPaths& paths) {
  ShowHelpScreen(console);
  console.WriteLine();
  for (const std::string_view line : UsageLines) console.WriteLine(line);
  console.WriteLine("Settings file: " + PathForScreen(paths.SettingsFile));
  console.WriteLine("Working file:  " + PathForScreen(paths.WorkFile));
  console.WriteLine(paths.OwnDirectories ? "Set QUILL_ROOT to a directory to keep both there instead."
                                         : "Both are in QUILL_ROOT, as the environment sets it.");
  console.WriteLine(ManualPointerLine);
}

}  // namespace quill

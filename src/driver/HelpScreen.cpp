/*
 * Draws the coloured help screen from fixed lines, and builds the longer usage text from tables.
 * UsageText goes through ScopeHeadings in order, takes the options of the same scope from
 * OptionHelpList and lets OptionLine set each in columns; the file places and the pointer to the
 * manual follow. An option is listed only if its scope has a row in ScopeHeadings, so a new scope
 * needs a heading there or its options go missing from the help.
 */
#include "driver/HelpScreen.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "driver/HelpText.h"
#include "driver/ProgramOptions.h"
#include "platform/ShownName.h"
#include "screen/TextColours.h"
#include "toolkit/Banner.h"
#include "view/PngPicture.h"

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

// This table cannot be constexpr, because HelpWordUsageLine is only declared here and defined for
// each system elsewhere. Its view is copied during start-up, so that definition must be a constant
// that is already set by then.
const auto UsageLines = std::to_array<std::string_view>({
    "Usage: quill [pcb] [AREA...]   convert the FILES.BBS of each area (here by default);",
    "                               pcb also turns PCBoard @X colour codes into ANSI",
    "       quill strip [AREA...]   take the separators and marks out again",
    "       quill /s                set up the separator line and the colours",
    HelpWordUsageLine,
    "       quill view [pcb] [AREA] the list of an area (or a file) as callers see it",
    "       quill site OUT [pcb] [AREA...]",
    "                               the areas as a web site in the folder OUT",
});

// The column the options' lines start in.
constexpr std::size_t OptionTextColumn = 31;

struct ScopeHeading {
  OptionScope Scope;
  std::string_view Heading;
};
// The order of the rows is the order of the sections in the text.
constexpr auto ScopeHeadings = std::to_array<ScopeHeading>({
    {OptionScope::Any, "Options, in any mode and anywhere on the line:"},
    {OptionScope::Conversion, "Options of a conversion:"},
    {OptionScope::ConversionOrView, "Options of a conversion and of view --preview:"},
    {OptionScope::ConversionOrSite, "Options of a conversion and of site:"},
    {OptionScope::ConversionViewOrSite, "Options of a conversion, of view --preview and of site:"},
    {OptionScope::View, "Options of view:"},
    {OptionScope::Site, "Options of site:"},
});

// "  -j, --jobs=N" and the option's line in its column.
std::string OptionLine(const OptionHelp& option) {
  // Appended piece by piece: g++ 12 for 32-bit Arm warns of a bogus overlap
  // in "  " + std::string.
  std::string line = "  ";
  line += option.Short;
  // Four blanks take the place of a short name such as "-j" and its ", ", so the long names start
  // in the same column with or without one.
  line += option.Short.empty() ? "    " : ", ";
  line += option.Long;
  if (!option.ValueName.empty()) {
    line += '=';
    line += option.ValueName;
  }
  // Text in column 31 has 30 characters before it: "  -j, --jobs=N" has 14 and gets 16 blanks. A
  // line of 30 or more gets a single blank, which keeps the name apart from its text and the
  // unsigned subtraction from wrapping round.
  line.append(line.size() < OptionTextColumn - 1 ? OptionTextColumn - 1 - line.size() : 1, ' ');
  line += option.Line;
  // The option stays listed where pictures are not built in, with a remark instead of silence.
  if (option.Long == "--png" && !PngPicturesBuiltIn()) line += " (not in this build)";
  return line;
}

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
  // Set last, so that whatever is written after the help is light grey and not brown.
  console.SetForeground(PlainColour);
}

std::string UsageText(const QuillPaths& paths) {
  std::string text;
  // Ends each line with a bare "\n"; the caller that prints the text turns these into the system's
  // line ends. An empty line makes the gap between sections.
  const auto add = [&text](std::string_view line) { text.append(line).push_back('\n'); };
  for (const std::string_view line : UsageLines) add(line);
  const std::vector<OptionHelp> options = OptionHelpList();
  for (const ScopeHeading& scope : ScopeHeadings) {
    const auto inScope = [&scope](const OptionHelp& option) { return option.Scope == scope.Scope; };
    // A scope without options is passed over before its blank line and heading are added, so no
    // heading stands alone.
    if (std::none_of(options.begin(), options.end(), inScope)) continue;
    add("");
    add(scope.Heading);
    for (const OptionHelp& option : options) {
      if (option.Scope == scope.Scope) add(OptionLine(option));
    }
  }
  add("");
  add("Settings file: " + ShownPath(paths.SettingsFile));
  add("Working file:  " + ShownPath(paths.WorkFile));
  // With directories of its own the program offers QUILL_ROOT as another place; otherwise the
  // variable is already in force, and the line explains where the two paths above come from.
  add(paths.OwnDirectories ? "Set QUILL_ROOT to a directory to keep both there instead."
                           : "Both are in QUILL_ROOT, as the environment sets it.");
  add(ManualPointerLine);
  return text;
}

}  // namespace quill

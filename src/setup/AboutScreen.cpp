/*
 * Plays the credits by drawing each text over itself again and again in changing colours, with a
 * pause after each step. ShowAboutScreen walks a table of lines and gives each to RevealText,
 * which finishes one line before the next begins. The background colour is not set here, so texts
 * appear on whatever the console has at the time.
 */
#include "setup/AboutScreen.h"

#include <array>
#include <chrono>
#include <string_view>

#include "screen/Cp437.h"
#include "screen/TextColours.h"
#include "toolkit/VideoHelpers.h"

namespace quill {

namespace {

using namespace TextColour;

// Ends on the light grey that the sweep uses as its base, so the sweep starts without a jump;
// FadeAwayColours is the same path backwards.
constexpr std::array<std::uint8_t, 4> FadeInColours = {Blue, LightBlue, Cyan, LightGrey};
constexpr std::array<std::uint8_t, 4> FadeAwayColours = {LightGrey, Cyan, LightBlue, Blue};

// In milliseconds. BaRNaCLe, with 8 characters, takes 4 steps to fade in, 8 for the sweep and 4 to
// fade away: 16 pauses, or 800 ms.
constexpr std::uint16_t AboutStepDelay = 50;

constexpr auto Authorship = Cp437("WRiTTeN iN DeC 2026 BY QuiLL-CReW");
constexpr auto Group = Cp437("-─═φ GHoSTS oF THe WiRe φ═─-");
constexpr auto ProgramLine = Cp437("tHe FiLeS.BBS-CoNVeRTeR");
constexpr auto Greetings = Cp437("GReeZ To");
constexpr auto Barnacle = Cp437("BaRNaCLe");
constexpr auto MollyFrost = Cp437("MoLLy FRoST");
constexpr auto ZappKrane = Cp437("ZaPP KRaNe");
constexpr auto Glk = Cp437("GLK");
constexpr auto Sparrow = Cp437("SPaRRoW");
constexpr auto Nightshade = Cp437("NiGHTSHaDe");
constexpr auto OldMarabu = Cp437("oLD MaRaBu");
constexpr auto OtherDudes = Cp437("aND LoTS oF oTHeR DuDeS!");
// Sizes count one byte for each character shown, not the UTF-8 bytes of the source. The columns in
// AboutLines are fixed numbers, so a text of another length needs its column looked at too.
static_assert(Authorship.Size == 33 && Group.Size == 28 && ProgramLine.Size == 23);
static_assert(Greetings.Size == 8 && MollyFrost.Size == 11 && Glk.Size == 3 && OtherDudes.Size == 24);

struct AboutLine {
  std::int16_t X;
  std::uint8_t Y;
  std::string_view Text;
  bool FadeAway;
};

// The names on row 12 take turns, each fading before the next; the last
// line covers them all and stays.
constexpr std::array<AboutLine, 12> AboutLines = {{
    {23, 5, Authorship, false},
    {25, 7, Group, false},
    {29, 8, ProgramLine, false},
    {36, 10, Greetings, false},
    {36, 12, Barnacle, true},
    {34, 12, MollyFrost, true},
    {35, 12, ZappKrane, true},
    {38, 12, Glk, true},
    {36, 12, Sparrow, true},
    {35, 12, Nightshade, true},
    {35, 12, OldMarabu, true},
    {28, 12, OtherDudes, false},
}};

void ShowInColour(TextConsole& console, std::int16_t x, std::uint8_t y, const std::string& text, std::uint8_t colour) {
  console.MoveTo(x, y);
  console.SetForeground(colour);
  console.WriteText(text);
}

void ShowThrough(TextConsole& console, std::int16_t x, std::uint8_t y, const std::string& text,
                 const std::array<std::uint8_t, 4>& colours, std::chrono::milliseconds delay) {
  for (const std::uint8_t colour : colours) {
    ShowInColour(console, x, y, text, colour);
    console.Pause(delay);
  }
}

}  // namespace

void RevealText(TextConsole& console, std::int16_t x, std::uint8_t y, std::string text, std::uint16_t stepDelay,
                bool fadeAway) {
  const std::chrono::milliseconds delay{stepDelay};
  const int h = static_cast<int>(text.size() / 2);
  const auto highlight = [&](int i) {
    ShowInColour(console, x, y, text, LightGrey);  // takes away the last pair
    console.SetForeground(White);
    // The pair lies either side of the middle. With 28 characters h is 14: i = 0 lights indexes 13
    // and 14, i = 13 lights 0 and 27. Since h is rounded down, both indexes stay inside the text.
    console.MoveTo(x + h - i - 1, y);
    console.WriteText(std::string_view(text).substr(static_cast<std::size_t>(h - i - 1), 1));
    console.MoveTo(x + h + i, y);
    console.WriteText(std::string_view(text).substr(static_cast<std::size_t>(h + i), 1));
    console.Pause(delay);
  };

  ShowThrough(console, x, y, text, FadeInColours, delay);
  for (int i = 0; i < h; ++i) highlight(i);
  // Starts at the widest pair again, so that pair stays for two steps before the sweep turns back.
  for (int i = h - 1; i >= 0; --i) highlight(i);
  ShowInColour(console, x, y, text, LightGrey);
  if (!fadeAway) return;
  ShowThrough(console, x, y, text, FadeAwayColours, delay);
  // Blacks out the whole text, as the next name may be shorter: GLK covers columns 38 to 40, ZaPP
  // KRaNe before it 35 to 44.
  ShowInColour(console, x, y, text, Black);
}

void ShowAboutScreen(TextConsole& console) {
  console.ClearScreen();
  HideCursor(console);
  for (const AboutLine& line : AboutLines) {
    RevealText(console, line.X, line.Y, std::string(line.Text), AboutStepDelay, line.FadeAway);
  }
  RestoreCursor(console);
}

}  // namespace quill

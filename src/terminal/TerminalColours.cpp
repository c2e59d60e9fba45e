/*
 * Maps the screen's palette colours to what a colour mode can express, and writes the SGR
 * sequences that move a terminal from one style to the next. Resolve reduces a 6-bit colour to one
 * number whose meaning depends on the mode, and AppendColour reads it back under that same mode,
 * so a style made in one mode must not be sent in another. Nothing here remembers what the
 * terminal shows; the caller passes that in.
 */
#include "terminal/TerminalColours.h"

#include <array>
#include <string_view>

#include "screen/AnsiColourOrder.h"
#include "screen/TextColours.h"

namespace quill {

namespace {

// The xterm colour cube's six levels per part.
constexpr std::array<int, 6> CubeLevels = {0, 95, 135, 175, 215, 255};

int Square(int value) { return value * value; }

// Squared distance is enough, since only the order of distances matters. The byte parts are
// promoted to int before subtracting, so differences may be negative without wrapping, and the
// largest sum, 3 * 255 * 255, fits.
int Distance(Rgb8 a, Rgb8 b) { return Square(a.Red - b.Red) + Square(a.Green - b.Green) + Square(a.Blue - b.Blue); }

int Distance(Rgb6 a, Rgb6 b) { return Square(a.Red - b.Red) + Square(a.Green - b.Green) + Square(a.Blue - b.Blue); }

// Takes 16 to 255 only; a lower index would give a negative cube position. From 232 on it is the
// grey ramp, 8 to 238 in steps of 10. Below that the position is read as three base-6 digits: 110
// gives 94, digits 2, 3, 4, so the colour is 135, 175, 215.
Rgb8 Xterm256Entry(int index) {
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return Rgb8{grey, grey, grey};
  }
  const int cube = index - 16;
  return Rgb8{static_cast<std::uint8_t>(CubeLevels[static_cast<std::size_t>(cube / 36)]),
              static_cast<std::uint8_t>(CubeLevels[static_cast<std::size_t>(cube / 6 % 6)]),
              static_cast<std::uint8_t>(CubeLevels[static_cast<std::size_t>(cube % 6)])};
}

const std::array<Rgb6, 16>& StandardVgaColours() {
  static const std::array<Rgb6, 16> colours = [] {
    const auto dac = DefaultDac();
    const auto registers = DefaultPaletteRegisters();
    std::array<Rgb6, 16> out{};
    // A text colour selects a palette register, and the register selects the DAC entry, so
    // indexing the DAC by the colour directly would skip a step.
    for (std::size_t colour = 0; colour < out.size(); ++colour) out[colour] = dac[registers[colour]];
    return out;
  }();
  return colours;
}

void AppendNumber(std::string& out, unsigned value) { out += std::to_string(value); }

}  // namespace

// COLORTERM outranks terminfo, but only on an exact, case-sensitive match. An absent count of -1,
// like any count below 256, falls back to 16 colours.
ColourMode ChooseColourMode(const char* colorTerm, int terminfoColours) {
  if (colorTerm != nullptr) {
    const std::string_view announced(colorTerm);
    if (announced == "truecolor" || announced == "24bit") return ColourMode::TrueColour;
  }
  return terminfoColours >= 256 ? ColourMode::Xterm256 : ColourMode::Ansi16;
}

Rgb8 ScaleToRgb8(Rgb6 colour) {
  // Adding 31, just under half of 63, makes the integer division round to nearest: 32 gives 8191 /
  // 63 = 130. The mask keeps a part within six bits, so the result cannot pass 255.
  const auto scale = [](std::uint8_t part) { return static_cast<std::uint8_t>(((part & 63) * 255 + 31) / 63); };
  return Rgb8{scale(colour.Red), scale(colour.Green), scale(colour.Blue)};
}

int NearestXterm256(Rgb8 colour) {
  int best = 16;
  int bestDistance = Distance(colour, Xterm256Entry(best));
  for (int index = 17; index < 256; ++index) {
    const int distance = Distance(colour, Xterm256Entry(index));
    // Strictly less, so the lower index wins a tie and the same colour gives the same entry each
    // time.
    if (distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

int NearestVgaColour(Rgb6 colour, bool darkOnly) {
  const auto& standard = StandardVgaColours();
  // The first eight entries are the dark half, so stopping there keeps a background within 0 to 7.
  const int last = darkOnly ? 8 : 16;
  int best = 0;
  int bestDistance = Distance(colour, standard[0]);
  for (int index = 1; index < last; ++index) {
    const int distance = Distance(colour, standard[static_cast<std::size_t>(index)]);
    if (distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

TerminalColour TerminalColours::Resolve(Rgb6 colour, bool background) const {
  switch (mode_) {
    case ColourMode::TrueColour: {
      const Rgb8 rgb = ScaleToRgb8(colour);
      return (TerminalColour{rgb.Red} << 16) | (TerminalColour{rgb.Green} << 8) | rgb.Blue;
    }
    case ColourMode::Xterm256:
      return static_cast<TerminalColour>(NearestXterm256(ScaleToRgb8(colour)));
    case ColourMode::AnsiSys:
    case ColourMode::Ansi16:
      // Bright backgrounds are not part of the 16-colour set every
      // terminal takes, so a background stays among the eight dark ones.
      return static_cast<TerminalColour>(NearestVgaColour(colour, background));
  }
  return 0;
}

CellStyle TerminalColours::StyleOf(const ScreenModel& screen, std::uint8_t attr) const {
  return CellStyle{Resolve(screen.TextColour(attr & TextColour::ForegroundBits), false),
                   Resolve(screen.TextColour((attr & TextColour::BackgroundBits) >> 4), true),
                   (attr & TextColour::Blink) != 0};
}

// Makes 24 calls to Resolve, 16 foregrounds and 8 backgrounds, instead of two for each of 256
// attributes. That matters most in the 256-colour mode, where each call searches 240 entries. The
// results must stay equal to those of StyleOf.
std::array<CellStyle, 256> TerminalColours::StyleTable(const ScreenModel& screen) const {
  std::array<TerminalColour, 16> foregrounds{};
  std::array<TerminalColour, 8> backgrounds{};
  for (std::uint8_t colour = 0; colour < 16; ++colour) {
    foregrounds[colour] = Resolve(screen.TextColour(colour), false);
    if (colour < 8) backgrounds[colour] = Resolve(screen.TextColour(colour), true);
  }
  std::array<CellStyle, 256> table{};
  for (std::size_t attr = 0; attr < table.size(); ++attr) {
    table[attr] = CellStyle{foregrounds[attr & TextColour::ForegroundBits],
                            backgrounds[(attr & TextColour::BackgroundBits) >> 4], (attr & TextColour::Blink) != 0};
  }
  return table;
}

void TerminalColours::AppendColour(std::string& out, TerminalColour colour, bool background) const {
  switch (mode_) {
    case ColourMode::TrueColour:
      out += background ? "48;2;" : "38;2;";
      AppendNumber(out, (colour >> 16) & 0xFF);
      out += ';';
      AppendNumber(out, (colour >> 8) & 0xFF);
      out += ';';
      AppendNumber(out, colour & 0xFF);
      return;
    case ColourMode::Xterm256:
      out += background ? "48;5;" : "38;5;";
      AppendNumber(out, colour);
      return;
    case ColourMode::AnsiSys:
      // VGA and ANSI number the colours differently, with red and blue swapped among others, hence
      // the table. Bit 3 is dropped here because AppendAnsiSysChange sends brightness as a
      // separate attribute.
      AppendNumber(out, (background ? 40u : 30u) + static_cast<unsigned>(AnsiOfVga[colour & 7]));
      return;
    case ColourMode::Ansi16: {
      const unsigned ansi = AnsiColourOfVga(static_cast<std::uint8_t>(colour));
      const bool bright = (colour & 8) != 0;
      // Bright foregrounds have their own range from 90: VGA light red, 12, is ANSI red, 1, and
      // goes out as 91.
      AppendNumber(out, (background ? 40 : bright ? 90 : 30) + ansi);
      return;
    }
  }
}

// Brightness and blink are switched off here only by a full reset, which also loses both colours,
// so those are then sent again. Going from 7 on 0 to 15 on 1 gives ESC[0;1;37;44m, while 7 on 0 to
// 7 on 1 needs only ESC[44m. The two styles must differ: a sequence with no parameters would
// itself be a reset.
void TerminalColours::AppendAnsiSysChange(std::string& out, const std::optional<CellStyle>& shown,
                                          const CellStyle& wanted) const {
  const auto bright = [](const CellStyle& style) { return (style.Foreground & 8) != 0; };
  const bool reset = !shown || bright(*shown) != bright(wanted) || shown->Blink != wanted.Blink;
  out += "\x1b[";
  if (reset) {
    out += '0';
    if (bright(wanted)) out += ";1";
    if (wanted.Blink) out += ";5";
  }
  bool first = !reset;
  for (const bool background : {false, true}) {
    const TerminalColour colour = background ? wanted.Background : wanted.Foreground;
    const TerminalColour before =
        background ? shown.value_or(CellStyle{}).Background : shown.value_or(CellStyle{}).Foreground;
    // Comparing the low three bits is enough, as a change in foreground brightness has already
    // forced the reset.
    if (!reset && (colour & 7) == (before & 7)) continue;
    if (!first) out += ';';
    first = false;
    AppendColour(out, colour, background);
  }
  out += 'm';
}

// Sends only the parts that differ, joined in one sequence. With nothing known about the terminal,
// 15 on 1 in the 16-colour mode goes out as ESC[0;97;44m.
void TerminalColours::AppendSgrChange(std::string& out, const std::optional<CellStyle>& shown,
                                      const CellStyle& wanted) const {
  if (shown && *shown == wanted) return;
  if (mode_ == ColourMode::AnsiSys) {
    AppendAnsiSysChange(out, shown, wanted);
    return;
  }
  out += "\x1b[";
  bool first = true;
  const auto separate = [&out, &first] {
    if (!first) out += ';';
    first = false;
  };
  if (!shown) {
    // Unknown state: start from a reset so nothing else (bold, reverse
    // from before the program) stays in force.
    separate();
    out += '0';
  }
  if (!shown || shown->Foreground != wanted.Foreground) {
    separate();
    AppendColour(out, wanted.Foreground, false);
  }
  if (!shown || shown->Background != wanted.Background) {
    separate();
    AppendColour(out, wanted.Background, true);
  }
  // After a reset blink is already off, so with an unknown style it is sent only when wanted;
  // otherwise 25 switches it off without touching the colours.
  if (shown ? shown->Blink != wanted.Blink : wanted.Blink) {
    separate();
    out += wanted.Blink ? "5" : "25";
  }
  out += 'm';
}

}  // namespace quill

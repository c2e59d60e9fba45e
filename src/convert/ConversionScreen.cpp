/*
 * Writes the fixed texts around the progress bars. A meter head leaves the bar's colours set for
 * whoever draws the bar, EndBar then resets them and moves down, and WriteDone prints wherever the
 * cursor stands. A failure line goes by its place's row instead.
 */
#include "convert/ConversionScreen.h"

#include "screen/Cp437.h"
#include "screen/TextColours.h"
#include "toolkit/Banner.h"
#include "toolkit/FailureLine.h"

namespace quill {

namespace {
constexpr auto Scale = Cp437("0%       50%      100%");
constexpr auto Frame = Cp437("<∙∙∙∙∙∙∙∙∙■∙∙∙∙∙∙∙∙∙>");
constexpr auto MethodLabel = Cp437("MeTHoD : ");
constexpr auto SeparatorMethod = Cp437("CoNVeRT & SePeRaToR");
constexpr auto ColourMethod = Cp437("PCBoaRD-CoLoR-CoNVeRT");
constexpr auto StripMethod = Cp437("STRiP MaRKS & SePeRaToRS");
constexpr auto DoneText = Cp437("DoNe.");
constexpr int MethodColumn = 30;

using namespace TextColour;

// Sizes count CP437 bytes, one per column, though the frame's dots take several bytes each in
// UTF-8.
static_assert(Scale.Size == 22 && Frame.Size == 21);
}  // namespace

const MeterPlace SeparatorMeter{3, 5, 7, SeparatorMethod};
// The head starts on row 7, the separator meter's DoneRow.
const MeterPlace ColourMeter{7, 9, 11, ColourMethod};
const MeterPlace StripMeter{SeparatorMeter.HeadRow, SeparatorMeter.BarRow, SeparatorMeter.DoneRow, StripMethod};

void DrawConversionScreen(TextConsole& console, const MeterPlace& first) {
  DrawStandardBanner(console);
  DrawMeterHead(console, first);
}

void DrawMeterHead(TextConsole& console, const MeterPlace& place) {
  // The background is left as it was, so a head drawn after a bar needs EndBar first.
  console.SetForeground(LightGrey);
  console.MoveTo(1, place.HeadRow);
  console.WriteLine(Scale);
  console.WriteLine(Frame);
  console.SetForeground(LightBlue);
  // Back up to the frame's row, which WriteLine has just left.
  console.MoveTo(MethodColumn, place.HeadRow + 1);
  console.WriteText(MethodLabel);
  console.SetForeground(Cyan);
  console.WriteText(place.Method);
  console.SetForeground(White);
  console.SetBackground(Blue);
}

void EndBar(TextConsole& console) {
  console.WriteLine();
  console.WriteLine();
  console.SetForeground(LightGrey);
  console.SetBackground(Black);
}

void WriteDone(TextConsole& console) { console.WriteLine(DoneText); }

void WriteFailure(TextConsole& console, const MeterPlace& place, std::string_view message) {
  WriteFailureLine(console, place.DoneRow, message);
}

}  // namespace quill

/*
 * Lets the user edit the separator text on a screen of its own. EditLine works on a copy, and the
 * record is written only once EditLine has returned on Enter, so an exit thrown from the editor
 * leaves the record as it was.
 */
#include "setup/SeparatorEditor.h"

#include <array>
#include <string>

#include "screen/Cp437.h"
#include "screen/TextColours.h"
#include "setup/LineEditor.h"
#include "toolkit/Banner.h"

namespace quill {

namespace {

using namespace TextColour;

constexpr auto Prompt = Cp437("eNTeR YouR SePeRaToR-LiNe...PReSS eNTeR iF FiNiSHeD! ");
static_assert(Prompt.Size == 53);
constexpr int PromptColumn = 15;
constexpr int PromptRow = 5;

constexpr int LegendColumn = 35;
constexpr int LegendFirstRow = 10;
constexpr auto LegendLabels = std::array{
    Cp437("≡[F01]≡ : "), Cp437("≡[F02]≡ : "), Cp437("≡[F03]≡ : "), Cp437("≡[F04]≡ : "), Cp437("≡[F05]≡ : "),
    Cp437("≡[F06]≡ : "), Cp437("≡[F07]≡ : "), Cp437("≡[F08]≡ : "), Cp437("≡[F09]≡ : "),
};
// Ten glyphs from column 35 put every symbol at column 45.
static_assert(LegendLabels[0].Size == 10 && LegendLabels[8].Size == 10);
// The legend shows what each key inserts.
constexpr auto LegendSymbols = FunctionKeySymbols;
// One counter indexes both arrays when the legend is drawn, so they must grow together.
static_assert(LegendSymbols.size() == LegendLabels.size());

constexpr std::int16_t FieldColumn = 4;
constexpr std::int16_t FieldRow = 7;
// The brackets land at columns 3 and 4 + 72 = 76; a field too wide for EditLine's bounds ends the
// program.
constexpr std::int16_t FieldLength = 72;

void DrawPromptAndLegend(TextConsole& console) {
  console.SetForeground(LightGrey);
  console.MoveTo(PromptColumn, PromptRow);
  console.WriteText(Prompt);
  for (std::size_t line = 0; line < LegendLabels.size(); ++line) {
    console.MoveTo(LegendColumn, LegendFirstRow + static_cast<int>(line));
    console.SetForeground(LightGrey);
    console.WriteText(LegendLabels[line]);
    console.SetForeground(White);
    console.WriteChar(LegendSymbols[line]);
  }
}

}  // namespace

void EditSeparatorLine(TextConsole& console, ConfigRecord& record) {
  // Comes first because it clears the screen.
  DrawSetupHeader(console);
  DrawPromptAndLegend(console);
  std::string text(record.SeparatorText());
  EditLine(console, FieldColumn, FieldRow, FieldLength, true, text);
  record.SetSeparatorText(text);
}

}  // namespace quill

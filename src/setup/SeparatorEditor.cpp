#include "setup/SeparatorEditor.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "screen/Cp437.h"
#include "screen/KeyCodes.h"
#include "screen/ProgramExit.h"
#include "screen/ScreenModel.h"
#include "screen/TextColours.h"
#include "setup/LineEditor.h"
#include "setup/SetupHeader.h"
#include "toolkit/VideoHelpers.h"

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
static_assert(LegendLabels[0].Size == 10 && LegendLabels[8].Size == 10);
// The last two rows show the half blocks the other way round from what F8
// and F9 insert; the screen has always looked like this.
constexpr std::array<std::uint8_t, 9> LegendSymbols = {0xFA, 0xF9, 0xFE, 0xEC, 0xED, 0xDB, 0xC4, 0xDC, 0xDF};

constexpr std::int16_t FieldColumn = 4;
constexpr std::int16_t FieldRow = 7;
constexpr std::int16_t FieldLength = 72;

constexpr auto BadArgumentsLine = Cp437("ERROR - X,Y or L are not sensible values !");
constexpr auto HaltedLine = Cp437("Programm halted.\a\a\a\a\a");

// EditLine's bounds: the opening bracket at x - 1 on the screen, x short of
// the last column, the row on the screen, and the closing bracket at
// x + length three columns short of the right edge at most.
constexpr int LowestFieldColumn = 2;
constexpr int HighestFieldColumn = ScreenModel::Columns - 1;
constexpr int HighestBracketColumn = ScreenModel::Columns - 3;

bool SensibleField(int x, int y, int length) {
  return !(x > HighestFieldColumn || x < LowestFieldColumn || y < 1 || y > ScreenModel::Rows ||
           x + length > HighestBracketColumn);
}

void StopForBadArguments(TextConsole& console) {
  console.ClearScreen();
  console.WriteLine(BadArgumentsLine);
  console.WriteLine(HaltedLine);
  throw ProgramExit{0};
}

// The console acts on BEL, BS, LF and CR. In the field they can only come
// from a settings file written elsewhere, and show as their glyphs like any
// other byte: no beep, no jump, nothing of them reaches the terminal.
void WriteFieldText(TextConsole& console, std::string_view text) {
  const auto actsOn = [](char byte) { return byte == '\a' || byte == '\b' || byte == '\n' || byte == '\r'; };
  while (!text.empty()) {
    const std::size_t plain = static_cast<std::size_t>(std::find_if(text.begin(), text.end(), actsOn) - text.begin());
    console.WriteText(text.substr(0, plain));
    if (plain == text.size()) return;
    const int column = console.CursorColumn();
    const int row = console.CursorRow();
    // A blank moves on as a glyph would, in the field's colours; unless the
    // screen scrolled, the cell is still where it was written.
    console.WriteChar(' ');
    if (console.CursorRow() >= row) {
      console.Screen().SetCell(column, row, Cell{static_cast<std::uint8_t>(text[plain]), console.CurrentAttr()});
      console.Refresh();
    }
    text.remove_prefix(plain + 1);
  }
}

void DrawField(TextConsole& console, int x, int y, int length, const std::string& text) {
  console.SetForeground(LightBlue);
  console.SetBackground(Black);
  console.MoveTo(x - 1, y);
  console.WriteChar('[');
  // Only the text: cells of the field behind it keep what they showed.
  console.SetForeground(White);
  console.SetBackground(Blue);
  WriteFieldText(console, text);
  console.SetForeground(LightBlue);
  console.SetBackground(Black);
  console.MoveTo(x + length, y);
  console.WriteChar(']');
}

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

void EditLine(TextConsole& console, std::int16_t x, std::int16_t y, std::int16_t length, bool anyChars,
              std::string& text) {
  if (!SensibleField(x, y, length)) StopForBadArguments(console);
  std::int16_t cursor = 1;
  EditCursor(console);
  for (;;) {
    DrawField(console, x, y, length, text);
    console.MoveTo(x + cursor - 1, y);
    const std::uint8_t keyCode = console.WaitKey();
    ApplyEditKey(text, cursor, length, anyChars, keyCode);
    if (keyCode == KeyChar::Enter) return;
  }
}

void EditSeparatorLine(TextConsole& console, ConfigRecord& record) {
  DrawSetupHeader(console);
  DrawPromptAndLegend(console);
  std::string text(record.SeparatorText());
  EditLine(console, FieldColumn, FieldRow, FieldLength, true, text);
  record.SetSeparatorText(text);
}

}  // namespace quill

#pragma once
// The texts of the conversion screen: a meter head for each pass, the end
// of a bar, "DoNe." and the line that says why a list was not rewritten.

#include <string_view>

#include "screen/TextConsole.h"

namespace quill {

// Where a pass's meter stands: its scale on HeadRow, the method beside the
// frame on the row below, the bar on BarRow and the closing text on DoneRow.
struct MeterPlace {
  int HeadRow;
  int BarRow;
  int DoneRow;
  std::string_view Method;
};

extern const MeterPlace SeparatorMeter;
extern const MeterPlace ColourMeter;
// The way back's: where the separator pass's stands.
extern const MeterPlace StripMeter;

// Banner and the first pass's meter head on the screen SetTextMode left;
// the bar colours (15 on 1) are in effect afterwards.
void DrawConversionScreen(TextConsole& console, const MeterPlace& first);
// The colour pass's meter head, below the first meter.
void DrawMeterHead(TextConsole& console, const MeterPlace& place);
// After a bar's last image: two line ends take the cursor to DoneRow, the
// colours go back to 7 on 0.
void EndBar(TextConsole& console);
void WriteDone(TextConsole& console);
// In place of "DoNe.": the failure line (UTF-8) from the place's DoneRow on.
void WriteFailure(TextConsole& console, const MeterPlace& place, std::string_view message);

}  // namespace quill

/*
 * Puts a failure text on the screen and leaves colour and cursor ready for more output.
 */
#include "toolkit/FailureLine.h"

#include "screen/Cp437.h"
#include "screen/ScreenModel.h"
#include "screen/TextColours.h"
#include "screen/WordWrap.h"

namespace quill {

void WriteFailureLine(TextConsole& console, int row, std::string_view utf8Line) {
  console.SetForeground(TextColour::LightRed);
  console.SetBackground(TextColour::Black);
  // Converted before wrapping, so that one byte is one column; two parts from row 5 leave row at
  // 7.
  for (const std::string& part : WrapAtWords(Utf8ToCp437(utf8Line), ScreenModel::Columns)) {
    console.MoveTo(1, row++);
    console.WriteText(part);
  }
  console.MoveTo(1, row);
  console.SetForeground(TextColour::LightGrey);
}

}  // namespace quill

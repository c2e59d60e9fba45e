#include "view/ViewerScreen.h"

#include <algorithm>
#include <cstdint>

#include "screen/Cp437.h"
#include "screen/KeyCodes.h"
#include "screen/TextColours.h"
#include "toolkit/VideoHelpers.h"

namespace quill {

namespace {

constexpr std::uint8_t StatusAttr = TextColour::LightGrey << 4 | TextColour::Black;
constexpr int StatusRow = ScreenModel::Rows;
constexpr auto KeysText = Cp437("  ↑↓ PgUp PgDn Home End  q Quit ");
constexpr std::string_view CutMark = "<";

// Built with appends only: g++ 12 at -O3 warns falsely on a literal + std::string.
std::string PlaceText(const Canvas& canvas, const ViewerPosition& position) {
  std::string text;
  if (canvas.Rows() == 0) return text.append("Empty");
  text.append("Row ").append(std::to_string(position.FirstRow())).append("/").append(std::to_string(canvas.Rows()));
  return text.append(" ").append(std::to_string(position.PerCent())).append("%");
}

std::string TitleText(std::string_view title, const Canvas& canvas) {
  std::string text = " ";
  text += title;
  if (canvas.Truncated()) text.append(" - cut at ").append(std::to_string(canvas.RowLimit())).append(" rows");
  return text;
}

void SetRow(ScreenModel& screen, int row, std::string_view bytes, std::uint8_t attr) {
  for (int column = 1; column <= ScreenModel::Columns; ++column) {
    const auto at = static_cast<std::size_t>(column - 1);
    const auto glyph = at < bytes.size() ? static_cast<std::uint8_t>(bytes[at]) : std::uint8_t{' '};
    screen.SetCell(column, row, Cell{glyph, attr});
  }
}

}  // namespace

std::string ViewerStatusText(std::string_view title, const Canvas& canvas, const ViewerPosition& position) {
  const std::string right = PlaceText(canvas, position).append(KeysText.View());
  std::string left = TitleText(title, canvas);
  const std::size_t room = ScreenModel::Columns - std::min<std::size_t>(right.size(), ScreenModel::Columns);
  if (left.size() + 1 > room) {
    // The end of a path names the file; its start is what goes.
    const std::size_t keep = room > CutMark.size() + 2 ? room - CutMark.size() - 2 : 0;
    std::string cut(" ");
    left = cut.append(CutMark).append(std::string_view(left).substr(left.size() - keep));
  }
  std::string row = left;
  row.append(ScreenModel::Columns - std::min<std::size_t>(left.size() + right.size(), ScreenModel::Columns), ' ');
  row += right;
  row.resize(ScreenModel::Columns, ' ');
  return row;
}

void DrawViewer(ScreenModel& screen, std::string_view title, const Canvas& canvas, const ViewerPosition& position) {
  for (int row = 1; row <= ViewerWindowRows; ++row) {
    const int canvasRow = position.FirstRow() + row - 1;
    for (int column = 1; column <= ScreenModel::Columns; ++column)
      screen.SetCell(column, row, canvas.At(column, canvasRow));
  }
  SetRow(screen, StatusRow, ViewerStatusText(title, canvas, position), StatusAttr);
}

void RunViewer(TextConsole& console, std::string_view title, const Canvas& canvas) {
  HideCursor(console);
  ViewerPosition position(canvas.Rows(), ViewerWindowRows);
  for (;;) {
    DrawViewer(console.Screen(), title, canvas, position);
    console.Refresh();
    const std::uint8_t key = console.WaitKey();
    if (key == KeyChar::Escape || key == 'q' || key == 'Q') break;
    if (key == 0) position.Scroll(console.WaitKey());
  }
  SetRow(console.Screen(), StatusRow, {}, ScreenModel::StartupAttr);
  console.SetCurrentAttr(ScreenModel::StartupAttr);
  console.MoveTo(1, StatusRow);
}

}  // namespace quill

/*
 * Builds the 80-byte rows the viewer puts at the bottom of its window. ViewerStatusText makes the
 * right part first, from PlaceText and the keys, and gives the name and note what room is left;
 * ViewerPromptText uses the whole row for one text.
 */
#include "view/ViewerStatus.h"

#include <algorithm>

#include "screen/ScreenModel.h"
#include "text/CutAtStart.h"

namespace quill {

namespace {

constexpr std::size_t Width = ScreenModel::Columns;
constexpr std::string_view KeysText = "  / Search  q Quit ";
constexpr std::size_t MinNameRoom = 12;

// Built with appends only: g++ 12 at -O3 warns falsely on a literal + std::string.
std::string PlaceText(const ViewerPlace& place) {
  std::string text;
  // Only a finished layout can call the file empty; until then no rows may just mean none yet.
  if (place.Rows == 0 && place.Complete) return text.append("Empty");
  text.append("Row ").append(GroupedNumber(place.FirstRow)).append(" of ").append(GroupedNumber(place.Rows));
  if (!place.Complete) text += '+';
  if (place.Cut) text += " (cut)";
  return text.append(" ").append(std::to_string(place.PerCent)).append("%");
}

}  // namespace

std::string GroupedNumber(long long number) {
  const std::string digits = std::to_string(number < 0 ? -number : number);
  std::string grouped = number < 0 ? "-" : "";
  for (std::size_t at = 0; at < digits.size(); ++at) {
    // A comma goes where the digits left are a multiple of three: in 1234567 before the 2 (six
    // left) and the 5 (three left). The first digit never gets one, so 123456 does not start with
    // a comma.
    if (at > 0 && (digits.size() - at) % 3 == 0) grouped += ',';
    grouped += digits[at];
  }
  return grouped;
}

std::string ViewerStatusText(std::string_view left, const ViewerPlace& place, std::string_view note) {
  std::string right = PlaceText(place).append(KeysText);
  right = CutAtStart(right, Width);
  // One blank before the name and at least one after it.
  const std::size_t room = Width - right.size() > 2 ? Width - right.size() - 2 : 0;
  std::string row;
  // A right part of 35 bytes leaves 80 - 35 - 2 = 43; a note of 10 then leaves the name 33.
  if (room >= note.size() + MinNameRoom) {
    row.append(" ").append(CutAtStart(left, room - note.size())).append(note);
  } else if (room > 0) {
    row.append(" ").append(CutAtStart(left, room));
  }
  row.append(Width - std::min(row.size() + right.size(), Width), ' ');
  row += right;
  row.resize(Width, ' ');
  return row;
}

std::string ViewerPromptText(std::string_view text) {
  std::string row = CutAtStart(text, Width);
  row.resize(Width, ' ');
  return row;
}

}  // namespace quill

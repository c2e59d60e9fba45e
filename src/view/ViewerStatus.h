#pragma once
// The viewer's status row: on the left the file's name (or what the viewer
// has to say), on the right where the window stands in the canvas and the
// keys. Pure: 80 CP437 bytes out.

#include <string>
#include <string_view>

namespace quill {

struct ViewerPlace {
  int FirstRow = 1;
  int Rows = 0;          // the canvas's rows laid out so far
  bool Complete = true;  // the layout reached the file's end: Rows is all there is
  int PerCent = 100;
  bool Cut = false;  // the row limit cut the canvas: the file goes on below Rows
};

// 1,234,567: the digits in groups of three.
std::string GroupedNumber(long long number);

// The row: left (CP437: the file's name, or a message) is cut at its
// start with "..." when the row has no room for all of it, so its end
// stays on view; note (such as "(preview)") follows it where there is room
// for the note and a dozen bytes of the name, and is left out where not;
// the place and the keys always show.
std::string ViewerStatusText(std::string_view left, const ViewerPlace& place, std::string_view note = {});

// The row for a prompt or a progress line: the text alone, cut at its start
// where it is longer than the row.
std::string ViewerPromptText(std::string_view text);

}  // namespace quill

#pragma once
// The viewer on the 80x25 console: 24 rows of the canvas, and a status row
// with the file's name, the first row shown, how far down that is and the
// keys. Up, Down, PgUp, PgDn, Home and End scroll; Esc or q leaves.

#include <string>
#include <string_view>

#include "screen/ScreenModel.h"
#include "screen/TextConsole.h"
#include "view/Canvas.h"
#include "view/ViewerPosition.h"

namespace quill {

inline constexpr int ViewerWindowRows = ScreenModel::Rows - 1;

// The status row's 80 CP437 bytes. The title (CP437) is cut at its start
// when the row has no room for all of it.
std::string ViewerStatusText(std::string_view title, const Canvas& canvas, const ViewerPosition& position);

// One frame into the screen, cell by cell: the canvas's bytes are glyphs
// there, never controls.
void DrawViewer(ScreenModel& screen, std::string_view title, const Canvas& canvas, const ViewerPosition& position);

// Shows the canvas until Esc or q; the canvas stays on view afterwards,
// with the status row cleared and the cursor at its start.
void RunViewer(TextConsole& console, std::string_view title, const Canvas& canvas);

}  // namespace quill

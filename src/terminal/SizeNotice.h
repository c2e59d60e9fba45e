#pragma once
// What a terminal window too small for the 80x25 screen (or, for the
// viewer, narrower than it or of very few rows) shows instead of a clipped
// screen: the size needed and the size it has.

#include <string>
#include <vector>

#include "screen/ScreenModel.h"
#include "terminal/Renderer.h"

namespace quill {

// True when the window is narrower than the screen or has fewer rows
// than rowsNeeded.
bool TooSmallForScreen(TerminalSize size, int rowsNeeded = ScreenModel::Rows);

// The notice's rows, wrapped at words to the window's width and cut to
// its height.
std::vector<std::string> SizeNoticeRows(TerminalSize size, int rowsNeeded = ScreenModel::Rows);

// The bytes that clear the window and show the notice in the default
// colours, wrapped to the window's width, from its top left corner.
std::string SizeNotice(TerminalSize size, int rowsNeeded = ScreenModel::Rows);

}  // namespace quill

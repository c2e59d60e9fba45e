#pragma once
// What a terminal window too small for the 80x25 screen shows instead of a
// clipped screen: the size needed and the size it has.

#include <string>
#include <vector>

#include "terminal/Renderer.h"

namespace quill {

// True when the screen does not fit the window whole.
bool TooSmallForScreen(TerminalSize size);

// The notice's rows, wrapped at words to the window's width and cut to
// its height.
std::vector<std::string> SizeNoticeRows(TerminalSize size);

// The bytes that clear the window and show the notice in the default
// colours, wrapped to the window's width, from its top left corner.
std::string SizeNotice(TerminalSize size);

}  // namespace quill

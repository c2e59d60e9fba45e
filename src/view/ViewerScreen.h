#pragma once
// The viewer: as many canvas rows as the window has room for (the whole of
// a window taller than the emulated screen, through the front end's
// surface), 80 columns wide as callers see them, and a status row last.
// The canvas is laid out as far as the window needs while the reader
// scrolls. Up, Down, PgUp, PgDn, Home and End scroll, and as in less Space,
// b, j, k, g and G; / looks for a text, n and N for the next and the one
// before; Esc or q leaves.

#include <string>
#include <string_view>

#include "screen/Frontend.h"
#include "screen/TextConsole.h"
#include "view/Canvas.h"
#include "view/CanvasFeed.h"

namespace quill {

// The viewer works in any window of the screen's width and at least these
// rows: the status row and a few of the file.
inline constexpr int ViewerFewestRows = 5;

// One frame: canvas rows from firstRow on every row of the surface but the
// last, each occurrence of folded (a text FoldCase made) marked, and
// status (80 CP437 bytes) on the last row. The canvas's bytes are glyphs
// there, never controls.
void DrawViewer(TallSurface& surface, const Canvas& canvas, int firstRow, std::string_view folded,
                std::string_view status);

// Shows the file until Esc or q; the window's first rows (25 at most) stay
// on view afterwards as the screen, with the last of them cleared and the
// cursor at its start. name and note (CP437) go on the status row.
void RunViewer(TextConsole& console, std::string_view name, CanvasFeed& feed, std::string_view note = {});

}  // namespace quill

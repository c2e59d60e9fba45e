#pragma once
// The canvas as one HTML5 page for a board's web site: everything in the
// one file (the colours, the blinking, the font choice), no script, the
// drawing as a <pre> of 80 columns where each run of cells of one
// attribute is one <span>. The 16 colours are the adapter's own, every
// glyph is its Unicode character, and no byte of the file can become
// markup: the characters HTML gives a meaning are written as references.

#include <string>
#include <string_view>

#include "platform/OutputWriter.h"
#include "platform/Result.h"
#include "view/Canvas.h"

namespace quill {

// UTF-8 text as page text, in an element or a quoted attribute: the
// characters HTML gives a meaning as references, control characters left
// out (they could end no tag, but are nothing a reader should see either),
// bytes that are no UTF-8 as U+FFFD.
std::string HtmlText(std::string_view utf8);

// The page's style rules: the black page, the 80-column <pre> in the PC's
// face where the reader has it, the 16 colours as classes, the blinking.
std::string HtmlCanvasStyle();

// The class names of one attribute, such as "fE b1" or "fF b4 k": a
// foreground and a background colour, and k for blinking.
std::string HtmlClassesOf(std::uint8_t attr);

// One row's cells as spans with its line end; blanks on black at its end are
// left out, the page being black behind them.
std::string HtmlRowText(const Canvas& canvas, int row);

// The whole page, flushed; title is a name, any bytes (shown as ShownUtf8Name
// shows them). The Error when the output could not take it all.
Status WriteHtmlPage(const Canvas& canvas, std::string_view title, OutputWriter& out);

}  // namespace quill

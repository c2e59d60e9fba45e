#pragma once
// The whole canvas as text, for a run with no terminal or with output to a
// pipe (`quill view | less -R`, a nightly mail): row after row, each glyph
// in the reader's character set (UTF-8 unless told otherwise) and the colours as SGR sequences of the 16 ANSI colours.
// Light grey on black is the reader's own default colour; every row starts and ends in it, so each line stands on its
// own. No byte of the file reaches the output as a control: control glyphs print as the symbols they show.

#include <string>

#include "platform/OutputWriter.h"
#include "platform/Result.h"
#include "terminal/GlyphEncoding.h"
#include "view/Canvas.h"

namespace quill {

// One row with its line end; blanks on black at its end are left out.
std::string PlainRowText(const Canvas& canvas, int row, const GlyphEncoding& glyphs = GlyphEncoding::Utf8());

// Flushed at its end; the Error when the output could not take it all.
Status PrintCanvas(const Canvas& canvas, OutputWriter& out, const GlyphEncoding& glyphs = GlyphEncoding::Utf8());

}  // namespace quill

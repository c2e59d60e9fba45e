#pragma once
// The character set of text printed for a reader rather than drawn on a
// terminal (`quill view | less -R`): the one a terminal here would get.

#include "terminal/GlyphEncoding.h"

namespace quill {

// From the locale, TERM and QUILL_CHARSET, as for a terminal.
GlyphEncoding PrintedGlyphEncoding();

}  // namespace quill

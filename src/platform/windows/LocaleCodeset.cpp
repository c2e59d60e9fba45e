#include "platform/LocaleCodeset.h"

namespace quill {

// The console gets its glyphs as UTF-16 cells or VT text, and redirected
// output is UTF-8: no locale character set to ask for.
std::string LocaleCodeset() { return {}; }

}  // namespace quill

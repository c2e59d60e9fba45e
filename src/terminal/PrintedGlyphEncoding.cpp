/*
 * Feeds the locale's codeset and two environment variables to the charset choice; an unset
 * variable counts as empty text.
 */
#include "terminal/PrintedGlyphEncoding.h"

#include "platform/LocaleCodeset.h"
#include "platform/ProcessEnvironment.h"
#include "terminal/Charset.h"

namespace quill {

GlyphEncoding PrintedGlyphEncoding() {
  return GlyphEncodingFor(ChooseCharset(LocaleCodeset(), EnvironmentValue("TERM").value_or(""),
                                        EnvironmentValue("QUILL_CHARSET").value_or("")));
}

}  // namespace quill

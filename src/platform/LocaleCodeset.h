#pragma once
// The character set of the user's locale (LC_ALL, LC_CTYPE, LANG).

#include <string>

namespace quill {

// nl_langinfo(CODESET) under the environment's LC_CTYPE; the program's own
// LC_CTYPE is left as it was. Empty where the locale cannot be set.
std::string LocaleCodeset();

}  // namespace quill

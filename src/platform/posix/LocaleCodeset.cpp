#include "platform/LocaleCodeset.h"

#include <langinfo.h>

#include <clocale>

namespace quill {

std::string LocaleCodeset() {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous = current != nullptr ? current : "C";
  if (std::setlocale(LC_CTYPE, "") == nullptr) return {};
  const char* codeset = nl_langinfo(CODESET);
  std::string result = codeset != nullptr ? codeset : "";
  // Byte classes stay those of the C locale the rest of the program assumes.
  std::setlocale(LC_CTYPE, previous.c_str());
  return result;
}

}  // namespace quill

#pragma once
// UTF-8, the program's text, to and from UTF-16, the text of the wide
// Windows calls. Unpaired surrogates and bad UTF-8 become U+FFFD.

#include <string>
#include <string_view>

namespace quill {

std::wstring WidenUtf8(std::string_view utf8);
std::string NarrowToUtf8(std::wstring_view wide);

}  // namespace quill

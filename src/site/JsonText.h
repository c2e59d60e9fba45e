#pragma once
// Text for the site's search index, a script file: every string in JSON's
// quotes and in plain ASCII (\u escapes for the rest), so no byte of a
// list or a title can end the string, the script or a tag around it.

#include <string>
#include <string_view>

namespace quill {

// UTF-8 in, a quoted JSON string out; bytes that are no UTF-8 become U+FFFD.
std::string JsonString(std::string_view utf8);

}  // namespace quill

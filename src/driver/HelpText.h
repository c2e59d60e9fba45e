#pragma once
// The lines of the help that differ from one system to another: how the
// help word is typed where the shell would expand a bare ?, and where the
// manual is.

#include <string_view>

namespace quill {

// The usage line of the help word, in the columns of the other usage lines.
extern const std::string_view HelpWordUsageLine;
// The last line of the usage: where to read more.
extern const std::string_view ManualPointerLine;

}  // namespace quill

#include "driver/HelpText.h"

namespace quill {

// A shell expands a bare ? to a one-letter file name.
const std::string_view HelpWordUsageLine = "       quill '?', /?           the help screen (quote the ? for the shell)";
const std::string_view ManualPointerLine = "More in `man quill`.";

}  // namespace quill

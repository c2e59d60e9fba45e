#include "driver/HelpText.h"

namespace quill {

// cmd passes single quotes on as part of the word, and expands no ?; the
// zip has the manual as a text file, as there is no man.
const std::string_view HelpWordUsageLine = "       quill ?, /?             the help screen";
const std::string_view ManualPointerLine = "More in quill.txt";

}  // namespace quill

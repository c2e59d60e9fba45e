#include "platform/TextLines.h"

namespace quill {

const std::string_view TextLineEnd = "\n";

// The standard streams carry bytes unchanged already.
void PrepareStandardStreams() {}

}  // namespace quill

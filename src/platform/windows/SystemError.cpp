#include <windows.h>

#include "platform/Error.h"

namespace quill {

// The system category knows the Windows codes: it compares them with the
// std::errc values (ERROR_FILE_NOT_FOUND is no_such_file_or_directory) and
// words them through the system's own messages.
std::error_code LastSystemError() { return {static_cast<int>(::GetLastError()), std::system_category()}; }

}  // namespace quill

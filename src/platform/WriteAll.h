#pragma once
// Writes a whole byte string to an open file: short writes continue (on
// POSIX systems EINTR retries and a descriptor that would block is waited
// for).

#include <string_view>
#include <system_error>

#include "platform/FileDescriptor.h"

namespace quill {

// No error when every byte was written.
std::error_code WriteAll(NativeFile fd, std::string_view bytes);

}  // namespace quill

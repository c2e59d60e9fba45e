#pragma once
// Writes a whole byte string to a file descriptor: short writes continue,
// EINTR retries, a descriptor that would block is waited for.

#include <string_view>
#include <system_error>

namespace quill {

// No error when every byte was written.
std::error_code WriteAll(int fd, std::string_view bytes);

}  // namespace quill

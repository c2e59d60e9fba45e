/*
 * Converts between UTF-8 text and paths without changing a byte, as POSIX paths are plain bytes.
 */
#include "platform/Utf8Path.h"

namespace quill {

std::filesystem::path PathFromUtf8(std::string_view text) { return std::filesystem::path(std::string(text)); }

std::string PathToUtf8(const std::filesystem::path& path) { return path.string(); }

}  // namespace quill

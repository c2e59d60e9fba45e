/*
 * Converts paths to and from UTF-8 through the wide strings that Windows paths hold natively.
 */
#include "platform/Utf8Path.h"

#include "platform/windows/WideText.h"

namespace quill {

std::filesystem::path PathFromUtf8(std::string_view text) { return std::filesystem::path(WidenUtf8(text)); }

std::string PathToUtf8(const std::filesystem::path& path) { return NarrowToUtf8(path.native()); }

}  // namespace quill

/*
 * Reports zeros for mode, permissions and user without looking at the file.
 */
#include "platform/FileMode.h"

namespace quill {

Result<FileMode> ModeOf(const FileDescriptor&, const std::filesystem::path&) { return FileMode{0, 0, 0}; }

std::uint32_t NewFilePermissions() { return 0; }

std::uint32_t CurrentUser() { return 0; }

}  // namespace quill

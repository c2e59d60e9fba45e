#pragma once
// Who a file belongs to and who may read it: its permission bits, owner and
// group (POSIX; Windows keeps access lists, which a new file inherits from
// its folder, and reports 0 for all three).

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/FileDescriptor.h"
#include "platform/Result.h"

namespace quill {

struct FileMode {
  std::uint32_t Permissions = 0;  // the low twelve bits
  std::optional<std::uint32_t> Owner;
  std::optional<std::uint32_t> Group;
  bool operator==(const FileMode&) const = default;
};

// The open file's. The Error's action is "Cannot read".
Result<FileMode> ModeOf(const FileDescriptor& file, const std::filesystem::path& path);

// The bits a file this program makes gets from the umask: 0666 less it.
std::uint32_t NewFilePermissions();

// The user running the program (the effective one).
std::uint32_t CurrentUser();

}  // namespace quill

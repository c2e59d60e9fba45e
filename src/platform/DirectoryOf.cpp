/*
 * Never yields an empty path: "a/b" gives "a", "b" gives ".".
 */
#include "platform/Directories.h"

namespace quill {

std::filesystem::path DirectoryOf(const std::filesystem::path& file) {
  const std::filesystem::path parent = file.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

}  // namespace quill

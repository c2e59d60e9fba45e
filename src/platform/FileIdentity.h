#pragma once
// Which file an open file is, whatever name it was opened by: two names
// (a directory and its list, a link and its target, a hard link) that lead
// to the same file have the same identity.

#include <cstdint>
#include <filesystem>

#include "platform/FileDescriptor.h"
#include "platform/Result.h"

namespace quill {

struct FileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Number = 0;  // the inode, or the file index on Windows
  bool operator==(const FileIdentity&) const = default;
};

Result<FileIdentity> IdentityOf(const FileDescriptor& file, const std::filesystem::path& path);

}  // namespace quill

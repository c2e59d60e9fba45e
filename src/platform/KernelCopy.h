#pragma once
// Copying one file over another, inside the kernel where it can (as cp
// and cat do), so the bytes need not pass through the program.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/FileDescriptor.h"
#include "platform/Result.h"

namespace quill {

// Copies the whole of from (from its first byte, whatever its offset) over
// the start of to, in place: bytes of to past the copy may stay, and the
// caller cuts to to the count returned. Neither file's offset is used or
// moved. Where the file system can clone (btrfs, XFS), to becomes a clone
// of from and no byte is copied; where this pair of file systems cannot
// copy in the kernel, the bytes go through a buffer. A failed read is "Cannot read" fromPath, any
// other failure writeAction toPath.
Result<std::int64_t> CopyFileOver(const FileDescriptor& from, const std::filesystem::path& fromPath,
                                  const FileDescriptor& to, const std::filesystem::path& toPath,
                                  std::string_view writeAction);

// Appends bytes [offset, end of file) of from to to, which is open for
// appending: the count appended. Errors as CopyFileOver's.
Result<std::int64_t> AppendRest(const FileDescriptor& from, const std::filesystem::path& fromPath, std::int64_t offset,
                                const FileDescriptor& to, const std::filesystem::path& toPath,
                                std::string_view writeAction);

}  // namespace quill

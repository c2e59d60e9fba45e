#pragma once
// The room a file takes on its disk: made sure of ahead of a write that
// must not fail halfway, and given back when the file is cut to a length.

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/FileDescriptor.h"
#include "platform/Result.h"

namespace quill {

// Makes sure the disk has room for the first length bytes of the open file
// (opened for writing) without changing its size or its bytes, so that a
// later in-place write of that much cannot run out of space. Where the
// system or the file system cannot (no such call, or a file system that
// keeps no such reservation), nothing is done and it succeeds. A failure
// is action path, with the system's reason ("No space left on device").
Status ReserveSpace(const FileDescriptor& file, const std::filesystem::path& path, std::int64_t length,
                    std::string_view action);

// Cuts the open file (opened for writing) to length bytes, or extends it
// with zeros to that length.
Status SetFileLength(const FileDescriptor& file, const std::filesystem::path& path, std::int64_t length,
                     std::string_view action);

}  // namespace quill

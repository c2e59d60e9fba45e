#pragma once
// Files this program makes itself: the working file, for a pass to write or
// for runs to lock.

#include <filesystem>

#include "platform/FileDescriptor.h"
#include "platform/Result.h"

namespace quill {

// Opens path for writing, emptied, and creates it (mode 0644 less the
// umask) when it is missing. The Error's action is "Cannot create".
Result<FileDescriptor> CreateEmptied(const std::filesystem::path& path);

// Opens path for reading and writing as it is, and creates it when it is
// missing. The Error's action is "Cannot create".
Result<FileDescriptor> OpenOrCreate(const std::filesystem::path& path);

// The open file is still the one path names: the name may have been
// removed or given to another file since it was opened.
bool StillNamedBy(const FileDescriptor& file, const std::filesystem::path& path);

}  // namespace quill

#pragma once
// Files this program makes itself: the working file, for a pass to write or
// for runs to lock.

#include <filesystem>

#include "platform/FileDescriptor.h"
#include "platform/FilePlace.h"
#include "platform/Result.h"

namespace quill {

// Opens path for writing, emptied, and creates it (mode 0644 less the
// umask) when it is missing. The Error's action is "Cannot create".
Result<FileDescriptor> CreateEmptied(const std::filesystem::path& path);

// Opens path for reading and writing as it is, and creates it when it is
// missing. The Error's action is "Cannot create". Both walk the path as
// FilePlace does, and neither follows a link at the file's own name.
Result<FileDescriptor> OpenOrCreate(const std::filesystem::path& path);
Result<FileDescriptor> OpenOrCreate(const FilePlace& place);

// The open file is still the one the place's name stands for: the name may
// have been removed or given to another file since it was opened.
bool StillNamedBy(const FileDescriptor& file, const FilePlace& place);

}  // namespace quill

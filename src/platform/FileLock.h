#pragma once
// Advisory whole-file locks (flock): held by an open file, gone when the
// last descriptor of that open file is closed or its process dies.

#include <filesystem>

#include "platform/FileDescriptor.h"
#include "platform/Result.h"

namespace quill {

enum class LockWait { Block, DoNotBlock };

// True once the exclusive lock is held; false (without blocking) when
// another open file holds it. A signal does not end a blocking wait. path
// names the file in the Error.
Result<bool> LockExclusive(const FileDescriptor& file, const std::filesystem::path& path, LockWait wait);

}  // namespace quill

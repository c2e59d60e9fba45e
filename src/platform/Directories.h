#pragma once
// Directories a file needs.

#include <filesystem>

#include "platform/Result.h"

namespace quill {

// The directory that holds file: "." for a bare name.
inline std::filesystem::path DirectoryOf(const std::filesystem::path& file) {
  const std::filesystem::path parent = file.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

// True when path names a directory, symbolic links followed.
bool IsDirectory(const std::filesystem::path& path);

// Creates the missing directories above file, each with mode 0700 (what
// this program makes is private to the user). An existing part that is
// not a directory fails with ENOTDIR.
Status CreateParentDirectories(const std::filesystem::path& file);

// Creates the one directory path (its parent must be there) with the usual
// mode, 0777 less the umask, for what others are to read (a web site).
// Fine when it is a directory already; anything else of that name, a
// link to a directory too, fails with ENOTDIR.
Status MakeDirectory(const std::filesystem::path& path);

}  // namespace quill

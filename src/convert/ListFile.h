#pragma once
// Finding the board's file list in a directory. DOS names know no case, so
// a list copied from a DOS machine may be called FILES.BBS, files.bbs or
// Files.Bbs; the run reads and rewrites it under the name it has.

#include <filesystem>
#include <optional>

namespace quill {

// The first of "FILES.BBS", "files.bbs" and then any other spelling (in
// byte order) that opens for reading as a regular file; nothing when none
// does. A directory or an unreadable file of that name does not count.
// An empty directory means the current one (the result is then the bare name).
std::optional<std::filesystem::path> FindListFile(const std::filesystem::path& directory);

// True when path names a regular file that opens for reading.
bool OpensForReading(const std::filesystem::path& path);

}  // namespace quill

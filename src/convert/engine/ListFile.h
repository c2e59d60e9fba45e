#pragma once
// Finding the board's file list in a directory. DOS names know no case, so
// a list copied from a DOS machine may be called FILES.BBS, files.bbs or
// Files.Bbs; the run reads and rewrites it under the name it has.

#include <filesystem>
#include <optional>

namespace quill {

// The first of "FILES.BBS", "files.bbs" and then any other spelling (in
// byte order) that names a regular file; nothing when none does. A
// directory, a FIFO or a device of that name does not count, and nothing
// is opened: a list that is there but cannot be read is found, so that the
// run can say why it cannot read it. An empty directory means the current
// one (the result is then the bare name).
std::optional<std::filesystem::path> FindListFile(const std::filesystem::path& directory);

struct ListLookup {
  std::optional<std::filesystem::path> List;  // as FindListFile finds it
  // No list, but the first name of one (in the same order) that is there
  // as something else: a directory, a FIFO, a device. A dangling link is
  // not there.
  std::optional<std::filesystem::path> NotRegular;
};
ListLookup LookUpListFile(const std::filesystem::path& directory);

}  // namespace quill

#include "platform/Directories.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/FilePlace.h"

namespace quill {

bool IsDirectory(const std::filesystem::path& path) {
  const Result<FileKind> kind = KindOf(path);
  return kind && kind.Value() == FileKind::Directory;
}

Status CreateParentDirectories(const std::filesystem::path& file) {
  // Walked down from the top, each one made with 0700 where it is missing,
  // and no link followed that another user planted on the way.
  const Result<FilePlace> place = FilePlace::Find(file, ErrorAction::MakeDirectory, FilePlace::Parents::Create);
  if (!place) return place.Failure();
  return {};
}

Status MakeDirectory(const std::filesystem::path& path) {
  // Made in its parent as the walk found it: no link on the way is followed
  // that someone else planted.
  const Result<FilePlace> place = FilePlace::Find(path, ErrorAction::MakeDirectory);
  if (!place) return place.Failure();
  const int parent = place.Value().Directory().Get();
  const std::string name = place.Value().Name().string();
  if (::mkdirat(parent, name.c_str(), 0777) == 0) return {};
  const std::error_code reason = LastSystemError();
  struct stat status {};
  if (reason == std::errc::file_exists && ::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
    if (S_ISDIR(status.st_mode)) return {};
    return Error{ErrorAction::MakeDirectory, path, std::make_error_code(std::errc::not_a_directory)};
  }
  return Error{ErrorAction::MakeDirectory, path, reason};
}

}  // namespace quill

#include "platform/Directories.h"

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

}  // namespace quill

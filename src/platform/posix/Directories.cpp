#include "platform/Directories.h"

#include <sys/stat.h>

#include <cerrno>

namespace quill {

bool IsDirectory(const std::filesystem::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

Status CreateParentDirectories(const std::filesystem::path& file) {
  // Walked down from the top so that every directory made here gets 0700,
  // which create_directories would not give.
  std::filesystem::path partial;
  for (const std::filesystem::path& component : file.parent_path()) {
    partial /= component;
    struct stat status {};
    if (::stat(partial.c_str(), &status) == 0) {
      if (S_ISDIR(status.st_mode)) continue;
      return Error{ErrorAction::MakeDirectory, partial, std::make_error_code(std::errc::not_a_directory)};
    }
    if (::mkdir(partial.c_str(), 0700) == 0) continue;
    const std::error_code reason = LastSystemError();
    // Someone else may have made it in between.
    if (reason == std::errc::file_exists && IsDirectory(partial)) continue;
    return Error{ErrorAction::MakeDirectory, partial, reason};
  }
  return {};
}

Status MakeDirectory(const std::filesystem::path& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return {};
  const std::error_code reason = LastSystemError();
  struct stat status {};
  if (reason == std::errc::file_exists && ::lstat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return {};
    return Error{ErrorAction::MakeDirectory, path, std::make_error_code(std::errc::not_a_directory)};
  }
  return Error{ErrorAction::MakeDirectory, path, reason};
}

}  // namespace quill

#include "platform/Directories.h"

#include <windows.h>

namespace quill {

bool IsDirectory(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

Status CreateParentDirectories(const std::filesystem::path& file) {
  // The directories below %APPDATA% inherit its access list, which keeps
  // them the user's own; nothing is set here.
  std::filesystem::path partial;
  for (const std::filesystem::path& component : file.parent_path()) {
    partial /= component;
    // "C:" and "\" are no directories to make.
    if (!partial.has_relative_path()) continue;
    if (IsDirectory(partial)) continue;
    if (::GetFileAttributesW(partial.c_str()) != INVALID_FILE_ATTRIBUTES) {
      return Error{ErrorAction::MakeDirectory, partial, std::make_error_code(std::errc::not_a_directory)};
    }
    if (::CreateDirectoryW(partial.c_str(), nullptr)) continue;
    const std::error_code reason = LastSystemError();
    // Someone else may have made it in between.
    if (IsDirectory(partial)) continue;
    return Error{ErrorAction::MakeDirectory, partial, reason};
  }
  return {};
}

Status MakeDirectory(const std::filesystem::path& path) {
  if (::CreateDirectoryW(path.c_str(), nullptr)) return {};
  const std::error_code reason = LastSystemError();
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Error{ErrorAction::MakeDirectory, path, reason};
  // A junction or a link of that name is no directory of its own.
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return {};
  return Error{ErrorAction::MakeDirectory, path, std::make_error_code(std::errc::not_a_directory)};
}

}  // namespace quill

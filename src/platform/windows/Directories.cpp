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

}  // namespace quill

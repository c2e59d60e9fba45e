#include "platform/RegularFile.h"

#include <windows.h>

#include <algorithm>

namespace quill {

FileKind KindOfFile(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return FileKind::Missing;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return FileKind::Directory;
  // CON, NUL, COM1 and the like answer to every directory.
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return FileKind::Other;
  // The device names pass the attribute test on some systems; only a disk
  // file opened for nothing tells for sure.
  const HANDLE probe = ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return FileKind::Regular;  // there, but locked away: found, the read says why
  const bool disk = ::GetFileType(probe) == FILE_TYPE_DISK;
  ::CloseHandle(probe);
  return disk ? FileKind::Regular : FileKind::Other;
}

std::filesystem::path StoredSpelling(const std::filesystem::path& path) {
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return path;
  ::FindClose(search);
  return path.parent_path() / found.cFileName;
}

Result<FileDescriptor> OpenRegularFile(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Error{ErrorAction::Read, path, LastSystemError()};
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
    return Error{ErrorAction::Read, path, MakeErrorCode(FileProblem::NotARegularFile)};
  }
  // Others may go on reading, writing or renaming it: the list is read
  // whole before anything replaces it.
  FileDescriptor file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN,
                                    nullptr));
  if (!file.IsOpen()) return Error{ErrorAction::Read, path, LastSystemError()};
  if (::GetFileType(file.Get()) != FILE_TYPE_DISK)
    return Error{ErrorAction::Read, path, MakeErrorCode(FileProblem::NotARegularFile)};
  return file;
}

Result<std::int64_t> FileSize(const FileDescriptor& file, const std::filesystem::path& path) {
  LARGE_INTEGER size{};
  if (!::GetFileSizeEx(file.Get(), &size)) return Error{ErrorAction::Read, path, LastSystemError()};
  return static_cast<std::int64_t>(size.QuadPart);
}

Result<std::size_t> ReadBlock(const FileDescriptor& file, const std::filesystem::path& path, std::span<char> buffer) {
  // ReadFile takes 32-bit counts.
  constexpr std::size_t MostAtOnce = 1 << 30;
  DWORD got = 0;
  if (::ReadFile(file.Get(), buffer.data(), static_cast<DWORD>(std::min(buffer.size(), MostAtOnce)), &got, nullptr))
    return std::size_t{got};
  if (::GetLastError() == ERROR_HANDLE_EOF || ::GetLastError() == ERROR_BROKEN_PIPE) return std::size_t{0};
  return Error{ErrorAction::Read, path, LastSystemError()};
}

}  // namespace quill

/*
 * Identifies the state of a file by its volume serial number, file index, size and last write
 * time, all from one query on an open handle. A path is opened to a handle of its own first and
 * then takes the same route, so versions from either entry compare field by field.
 */
#include "platform/FileVersion.h"

#include <windows.h>

namespace quill {

namespace {
constexpr const char* ReadAction = ErrorAction::Read;
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The cast comes before the shift, since a 32-bit value can't be shifted by 32: high 1 and low 2
// give 0x100000002.
std::uint64_t Join(DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; }
}  // namespace

Result<FileVersion> VersionOf(const FileDescriptor& file, const std::filesystem::path& path) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(file.Get(), &information)) return Error{ReadAction, path, LastSystemError()};
  // FILETIME counts 100 ns steps.
  const std::uint64_t written =
      Join(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime);
  return FileVersion{information.dwVolumeSerialNumber, Join(information.nFileIndexHigh, information.nFileIndexLow),
                     static_cast<std::int64_t>(Join(information.nFileSizeHigh, information.nFileSizeLow)),
                     static_cast<std::int64_t>(written * 100)};
}

Result<FileVersion> VersionAt(const std::filesystem::path& path) {
  // Access 0 is enough to query attributes, and it opens a file even where another handle's
  // sharing mode refuses readers.
  const FileDescriptor file(
      ::CreateFileW(path.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsOpen()) return Error{ReadAction, path, LastSystemError()};
  return VersionOf(file, path);
}

}  // namespace quill

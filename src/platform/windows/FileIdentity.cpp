/*
 * Identifies an open file by its volume and file index, which stay the same whichever path opened
 * it.
 */
#include "platform/FileIdentity.h"

#include <windows.h>

namespace quill {

Result<FileIdentity> IdentityOf(const FileDescriptor& file, const std::filesystem::path& path) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(file.Get(), &information)) return Error{ErrorAction::Read, path, LastSystemError()};
  // The index halves are joined: high 1 and low 2 give 0x100000002.
  return FileIdentity{information.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
}

}  // namespace quill

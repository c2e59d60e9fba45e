/*
 * Opens files for writing, making those that are missing, and tells whether a handle and a path
 * still mean the same file. Both ways of opening go through one helper that keeps existing
 * content; CreateEmptied then cuts it.
 */
#include "platform/FileCreation.h"

#include <windows.h>

namespace quill {

namespace {
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

Result<FileDescriptor> Open(const std::filesystem::path& path, DWORD access) {
  FileDescriptor file(
      ::CreateFileW(path.c_str(), access, ShareAll, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsOpen()) return Error{ErrorAction::Create, path, LastSystemError()};
  return file;
}

// An index is unique only within its volume, so all three parts must match.
struct FileIdentity {
  DWORD Volume = 0;
  DWORD IndexHigh = 0;
  DWORD IndexLow = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

bool IdentityOf(HANDLE file, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!::GetFileInformationByHandle(file, &information)) return false;
  identity = FileIdentity{information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
  return true;
}
}  // namespace

Result<FileDescriptor> CreateEmptied(const std::filesystem::path& path) {
  // Emptied in place rather than made anew: the same file stays under the
  // name, so a lock held on it by another handle still stands for it.
  Result<FileDescriptor> file = Open(path, GENERIC_WRITE);
  // A fresh handle's file pointer stands at 0, so the end lands there: 500 old bytes become none.
  if (file && !::SetEndOfFile(file.Value().Get())) return Error{ErrorAction::Create, path, LastSystemError()};
  return file;
}

Result<FileDescriptor> OpenOrCreate(const std::filesystem::path& path) {
  // Refuses a foreign link on the path before anything is created.
  if (const Result<FilePlace> place = FilePlace::Find(path, ErrorAction::Create); !place) return place.Failure();
  return Open(path, GENERIC_READ | GENERIC_WRITE);
}

Result<FileDescriptor> OpenOrCreate(const FilePlace& place) { return OpenOrCreate(place.Resolved()); }

bool StillNamedBy(const FileDescriptor& file, const FilePlace& place) {
  const std::filesystem::path& path = place.Resolved();
  // Access 0 is enough to read the identity; a name that no longer opens gives false.
  const FileDescriptor named(
      ::CreateFileW(path.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  FileIdentity opened;
  FileIdentity current;
  return named.IsOpen() && IdentityOf(file.Get(), opened) && IdentityOf(named.Get(), current) && opened == current;
}

}  // namespace quill

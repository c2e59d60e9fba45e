#include "platform/FilePlace.h"

#include <windows.h>
// after windows.h
#include <aclapi.h>

#include <memory>
#include <optional>
#include <string>

namespace quill {

namespace {

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class ForeignLinkCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "quill link"; }
  std::string message(int) const override {
    return "Link or junction owned by another user (neither you, the Administrators nor SYSTEM), not followed";
  }
};

const ForeignLinkCategory& ForeignLinks() {
  static const ForeignLinkCategory category;
  return category;
}

struct LocalFreed {
  void operator()(void* memory) const { ::LocalFree(memory); }
};

// The owner of the file (not followed when it is a reparse point), in a
// security descriptor that holds it; none where it cannot be read.
std::unique_ptr<void, LocalFreed> OwnerOf(const std::filesystem::path& path, bool followed, PSID& owner) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followed ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  const FileDescriptor file(
      ::CreateFileW(path.c_str(), READ_CONTROL, ShareAll, nullptr, OPEN_EXISTING, flags, nullptr));
  if (!file.IsOpen()) return nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetSecurityInfo(file.Get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS)
    return nullptr;
  return std::unique_ptr<void, LocalFreed>(descriptor);
}

bool IsWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) { return ::IsWellKnownSid(sid, type) != FALSE; }

bool IsCurrentUser(PSID sid) {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  const FileDescriptor held(token);
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::string buffer(size, '\0');
  if (size == 0 || !::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) return false;
  return ::EqualSid(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, sid) != FALSE;
}

// A reparse point is followed where the user, the Administrators or SYSTEM
// made it, or the owner of what it leads to: as far as Windows tells whose
// a link is.
bool MayFollow(const std::filesystem::path& link) {
  PSID owner = nullptr;
  const auto held = OwnerOf(link, false, owner);
  if (!held) return true;  // no owner to read (FAT, a network share): nothing to judge by
  if (IsWellKnown(owner, WinBuiltinAdministratorsSid) || IsWellKnown(owner, WinLocalSystemSid) || IsCurrentUser(owner))
    return true;
  PSID targetOwner = nullptr;
  const auto targetHeld = OwnerOf(link, true, targetOwner);
  return targetHeld && ::EqualSid(owner, targetOwner) != FALSE;
}

FileKind KindAt(const std::filesystem::path& path) {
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

std::filesystem::path Absolute(const std::filesystem::path& path) {
  const std::wstring& given = path.empty() ? std::wstring(L".") : path.native();
  const DWORD size = ::GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD written = ::GetFullPathNameW(given.c_str(), size, full.data(), nullptr);
  full.resize(written);
  return full;
}

}  // namespace

struct FilePlaceBuilder {
  static Result<FilePlace> Build(const std::filesystem::path& path, const std::filesystem::path& absolute,
                                 const char* action);
};

Result<FilePlace> FilePlaceBuilder::Build(const std::filesystem::path& path, const std::filesystem::path& absolute,
                                          const char* action) {
  // Each part from the root down: a reparse point on the way is judged.
  std::filesystem::path partial = absolute.root_path();
  for (const std::filesystem::path& part : absolute.relative_path()) {
    partial /= part;
    const DWORD attributes = ::GetFileAttributesW(partial.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) break;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && !MayFollow(partial))
      return Error{action, partial, ForeignLinkError(0)};
  }
  FilePlace place;
  place.path_ = path;
  place.resolved_ = absolute;
  place.name_ = absolute.filename();
  // The directory held open and shared for reading and writing only: while
  // the place stands, it cannot be renamed or removed, nor one above it.
  place.directory_ = FileDescriptor(::CreateFileW(absolute.parent_path().c_str(), FILE_LIST_DIRECTORY,
                                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  place.kind_ = KindAt(absolute);
  return place;
}

Result<FilePlace> FilePlace::Find(const std::filesystem::path& path, const char* action, Parents) {
  return FilePlaceBuilder::Build(path, Absolute(path), action);
}

Result<FilePlace> FilePlace::Beside(const std::filesystem::path& name, const char* action) const {
  return FilePlaceBuilder::Build(path_.parent_path() / name, resolved_.parent_path() / name, action);
}

Result<FileKind> KindOf(const std::filesystem::path& path) {
  const Result<FilePlace> place = FilePlace::Find(path, ErrorAction::Read);
  if (!place) return place.Failure();
  return place.Value().Kind();
}

bool IsSymbolicLink(const std::filesystem::path& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

Status RemoveFile(const std::filesystem::path& path) {
  if (const Result<FilePlace> place = FilePlace::Find(path, ErrorAction::Remove); !place) return place.Failure();
  if (!::DeleteFileW(path.c_str())) return Error{ErrorAction::Remove, path, LastSystemError()};
  return {};
}

bool NameExists(const std::filesystem::path& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

Result<std::vector<std::filesystem::path>> NamesIn(const FilePlace& directory) {
  std::vector<std::filesystem::path> names;
  WIN32_FIND_DATAW found{};
  const HANDLE search = ::FindFirstFileW((directory.Resolved() / L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return Error{ErrorAction::Read, directory.Path(), LastSystemError()};
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.emplace_back(name);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return names;
}

std::error_code ForeignLinkError(std::uint32_t owner) { return {static_cast<int>(owner), ForeignLinks()}; }

bool IsForeignLink(const std::error_code& code) {
  return &code.category() == &ForeignLinks() || code == MakeErrorCode(FileProblem::ForeignLink);
}

bool IsRefusal(const std::error_code& code) {
  return IsForeignLink(code) || code == MakeErrorCode(FileProblem::ForeignHardLink) ||
         code == MakeErrorCode(FileProblem::SwappedWhileOpened);
}

}  // namespace quill

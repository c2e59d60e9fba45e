#include "platform/AtomicReplace.h"

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/Directories.h"
#include "platform/FileLock.h"
#include "platform/TemporaryName.h"

namespace quill {

namespace {

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Held while a temporary file is made and locked, while leftovers are
// looked for and while one is renamed: no run is ever between creating
// its file and locking it, or between unlocking it and renaming it, while
// another looks. A directory handle takes no lock on Windows, so a named
// mutex stands in for the directory's lock; one for all directories, as it
// is held only for moments. Global, so that a scheduled task and the
// sysop's own session see the same one.
class ReplaceGuard {
 public:
  ReplaceGuard() {
    mutex_ = ::CreateMutexW(nullptr, FALSE, L"Global\\quill-atomic-replace");
    if (mutex_ == nullptr) mutex_ = ::CreateMutexW(nullptr, FALSE, L"Local\\quill-atomic-replace");
    if (mutex_ == nullptr) return;
    // An abandoned mutex (its holder died) is ours all the same.
    const DWORD waited = ::WaitForSingleObject(mutex_, INFINITE);
    held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  }
  ReplaceGuard(const ReplaceGuard&) = delete;
  ReplaceGuard& operator=(const ReplaceGuard&) = delete;
  ~ReplaceGuard() {
    if (held_) ::ReleaseMutex(mutex_);
    if (mutex_ != nullptr) ::CloseHandle(mutex_);
  }
  bool Held() const { return held_; }

 private:
  HANDLE mutex_ = nullptr;
  bool held_ = false;
};

bool Missing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// The attributes the old file has (a new one: none) for the file that
// replaces it, less the hidden bit: a list or a settings file that nobody
// sees in Explorer any more is a fault, whoever set the bit.
DWORD ReplacementAttributes(const std::filesystem::path& target) {
  constexpr DWORD Settable =
      FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE;
  const DWORD old = ::GetFileAttributesW(target.c_str());
  if (old == INVALID_FILE_ATTRIBUTES || (old & Settable) == 0) return FILE_ATTRIBUTE_NORMAL;
  return old & Settable;
}

// Whether the target may be replaced: it is a file, not read-only, and
// nobody holds it open against writers (a board program with the list
// open would otherwise make the final rename fail after all the work).
// True when it has other names (hard links) too.
Result<bool> CheckTarget(const std::filesystem::path& target, AtomicReplace::Existing existing) {
  const DWORD attributes = ::GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = ::GetLastError();
    if (Missing(error) && existing == AtomicReplace::Existing::Optional) return false;
    return Error{ErrorAction::Replace, target, LastSystemError()};
  }
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
    return Error{ErrorAction::Replace, target, MakeErrorCode(FileProblem::NotARegularFile)};
  }
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    return Error{ErrorAction::Replace, target, std::error_code(ERROR_ACCESS_DENIED, std::system_category())};
  }
  const FileDescriptor probe(
      ::CreateFileW(target.c_str(), GENERIC_WRITE, ShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!probe.IsOpen()) return Error{ErrorAction::Replace, target, LastSystemError()};
  BY_HANDLE_FILE_INFORMATION information{};
  return ::GetFileInformationByHandle(probe.Get(), &information) && information.nNumberOfLinks > 1;
}

// Removes the temporary files of runs that are gone: their lock is free.
void RemoveLeftovers(const std::filesystem::path& directory, const std::wstring& prefix) {
  std::vector<std::filesystem::path> candidates;
  const Result<FilePlace> place = FilePlace::Find(directory, ErrorAction::Read);
  if (!place) return;
  const Result<std::vector<std::filesystem::path>> names = NamesIn(place.Value());
  if (!names) return;
  for (const std::filesystem::path& name : names.Value()) {
    if (TemporaryName::IsOneOf(name.native(), prefix)) candidates.push_back(directory / name);
  }
  for (const std::filesystem::path& candidate : candidates) {
    bool gone = false;
    {
      const FileDescriptor leftover(::CreateFileW(candidate.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
      if (!leftover.IsOpen() || ::GetFileType(leftover.Get()) != FILE_TYPE_DISK) continue;
      const Result<bool> locked = LockExclusive(leftover, candidate, LockWait::DoNotBlock);
      gone = locked && locked.Value();
    }
    if (gone) ::DeleteFileW(candidate.c_str());
  }
}

}  // namespace

Result<AtomicReplace> AtomicReplace::Begin(const std::filesystem::path& target, Existing existing) {
  const Result<FilePlace> place = FilePlace::Find(target, ErrorAction::Replace);
  if (!place) return place.Failure();
  const std::filesystem::path& file = place.Value().Resolved();
  const Result<bool> otherNames = CheckTarget(file, existing);
  if (!otherNames) return otherNames.Failure();

  const std::filesystem::path directory = DirectoryOf(file);
  // Its dot hides it only where a Unix tool looks, so it carries the
  // hidden attribute too while it is written.
  const std::wstring prefix = TemporaryName::PrefixFor(file);
  const ReplaceGuard guard;
  if (guard.Held()) RemoveLeftovers(directory, prefix);

  for (;;) {
    const std::filesystem::path temporary = directory / TemporaryName::Fresh(prefix);
    FileDescriptor handle(::CreateFileW(temporary.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, ShareAll, nullptr,
                                        CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr));
    if (!handle.IsOpen()) {
      if (::GetLastError() == ERROR_FILE_EXISTS) continue;
      return Error{ErrorAction::CreateIn, directory, LastSystemError()};
    }
    // From here the replacement owns the file: a failure below removes it.
    AtomicReplace replacement(file, temporary, std::move(handle));
    replacement.otherNames_ = otherNames.Value();
    const Result<bool> locked = LockExclusive(replacement.file_, replacement.temporary_, LockWait::DoNotBlock);
    if (!locked) return locked.Failure();
    return replacement;
  }
}

Result<AtomicReplace> AtomicReplace::Begin(const FilePlace& target, Existing existing, const std::optional<FileMode>&) {
  // Access lists, not modes: the new file inherits its folder's, as every new file does.
  return Begin(target.Resolved(), existing);
}

AtomicReplace::~AtomicReplace() {
  if (temporary_.empty()) return;
  // Closed first: a file still open is only marked for deletion.
  static_cast<void>(file_.Close());
  ::DeleteFileW(temporary_.c_str());
}

Result<FileDescriptor> AtomicReplace::OpenForWriting() const {
  // A second handle of the same open file: closing it after the writing
  // leaves the lock with file_.
  HANDLE writer = nullptr;
  const HANDLE self = ::GetCurrentProcess();
  if (!::DuplicateHandle(self, file_.Get(), self, &writer, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
    return Error{ErrorAction::Replace, target_, LastSystemError()};
  }
  return FileDescriptor(writer);
}

// Windows has no swap of two names: the run checks the list and commits.
Result<bool> AtomicReplace::Exchange() { return false; }

namespace {
Error NoExchange(const std::filesystem::path& target) {
  return Error{ErrorAction::Replace, target, std::make_error_code(std::errc::operation_not_supported)};
}
}  // namespace

void AtomicReplace::RemoveOld() {}

Status AtomicReplace::KeepOld(const std::filesystem::path&) { return NoExchange(target_); }

Result<FileDescriptor> AtomicReplace::OpenForAppending() const { return NoExchange(target_); }

Result<FileDescriptor> AtomicReplace::OpenTargetForAppending() const { return NoExchange(target_); }

Result<FileDescriptor> AtomicReplace::OpenOld() const { return NoExchange(target_); }

Result<FileDescriptor> AtomicReplace::OpenReplaced() const {
  // Renamed only once closed: the new list is opened by its name again.
  FileDescriptor file(::CreateFileW(target_.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.IsOpen()) return Error{ErrorAction::Read, target_, LastSystemError()};
  return file;
}

Status AtomicReplace::Commit() {
  const ReplaceGuard guard;
  // The rename needs the file closed; the guard keeps the sweep of other
  // runs away from it meanwhile.
  if (const std::error_code closed = file_.Close()) return Error{ErrorAction::Replace, target_, closed};
  // The new file takes the old one's attributes, as the POSIX side keeps
  // the mode, and sheds the hidden bit of the temporary before it takes
  // the target's name: it never shows up hidden.
  if (!::SetFileAttributesW(temporary_.c_str(), ReplacementAttributes(target_))) {
    return Error{ErrorAction::Replace, target_, LastSystemError()};
  }
  // ReplaceFileW keeps the old file's access list; a target that is not
  // there yet is moved to.
  if (::ReplaceFileW(target_.c_str(), temporary_.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    temporary_.clear();
    return {};
  }
  if (!Missing(::GetLastError())) return Error{ErrorAction::Replace, target_, LastSystemError()};
  if (!::MoveFileExW(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Error{ErrorAction::Replace, target_, LastSystemError()};
  }
  temporary_.clear();
  return {};
}

}  // namespace quill

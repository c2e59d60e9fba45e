#include "platform/AtomicReplace.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Directories.h"
#include "platform/FileLock.h"
#include "platform/TemporaryName.h"
#include "platform/posix/PlacedOpen.h"

namespace quill {

namespace {

#ifdef O_PATH
constexpr int LookOnly = O_PATH;
#else
constexpr int LookOnly = O_RDONLY | O_NONBLOCK | O_NOCTTY;
#endif

// The target's directory, as the walk found it: the target is checked, the
// temporary file made and the rename done all in this one directory, so a
// directory swapped for a link on the way cannot send any of them
// elsewhere.
Result<FileDescriptor> OpenDirectory(const FilePlace& place, const std::filesystem::path& target,
                                     AtomicReplace::Existing existing) {
  FileDescriptor handle(::openat(place.Directory().Get(), ".", LookOnly | O_DIRECTORY | O_CLOEXEC));
  if (handle.IsOpen()) return handle;
  const bool missing = errno == ENOENT || errno == ENOTDIR;
  if (missing && existing == AtomicReplace::Existing::Required)
    return Error{ErrorAction::Replace, target, LastSystemError()};
  return Error{ErrorAction::CreateIn, DirectoryOf(target), LastSystemError()};
}

struct TargetMode {
  mode_t Permissions = 0;
  std::optional<uid_t> Owner;
  std::optional<gid_t> Group;
  bool OtherNames = false;
};

TargetMode NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return TargetMode{static_cast<mode_t>(0666 & ~mask), std::nullopt, std::nullopt, false};
}

Error ForeignLink(const FollowedLink& link) {
  return Error{ErrorAction::Replace, link.Path, ForeignLinkError(link.Owner)};
}

// The target as it is opened, never through a link of its own: what the
// links were checked against is the file that is replaced.
Result<TargetMode> CheckTarget(const FileDescriptor& directory, const FilePlace& place,
                               const std::filesystem::path& target, AtomicReplace::Existing existing) {
  const char* name = place.Name().c_str();
  const FileDescriptor opened(::openat(directory.Get(), name, LookOnly | O_NOFOLLOW | O_CLOEXEC));
  if (!opened.IsOpen()) {
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    if (!missing || existing == AtomicReplace::Existing::Required)
      return Error{ErrorAction::Replace, target, LastSystemError()};
    // A file that is not there yet has no owner: the links must be root's or this user's.
    if (const FollowedLink* refused = RefusedLink(place, ::geteuid())) return ForeignLink(*refused);
    return NewFileMode();
  }
  struct stat status {};
  if (::fstat(opened.Get(), &status) != 0) return Error{ErrorAction::Replace, target, LastSystemError()};
  // Made a link since the walk: the walk's chain no longer ends here.
  if (S_ISLNK(status.st_mode))
    return Error{ErrorAction::Replace, target, std::make_error_code(std::errc::too_many_symbolic_link_levels)};
  if (const FollowedLink* refused = RefusedLink(place, status.st_uid)) return ForeignLink(*refused);
  if (!S_ISREG(status.st_mode)) return Error{ErrorAction::Replace, target, MakeErrorCode(FileProblem::NotARegularFile)};
  if (Status links = CheckHardLinks(place, status, ErrorAction::Replace, target); !links) return links.Failure();
  // Effective ids, as the kernel checks them for the write itself; and no
  // write bit at all stops root too, who would write through it.
  if ((status.st_mode & 0222) == 0)
    return Error{ErrorAction::Replace, target, std::make_error_code(std::errc::permission_denied)};
  if (::faccessat(directory.Get(), name, W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
    return Error{ErrorAction::Replace, target, LastSystemError()};
  return TargetMode{static_cast<mode_t>(status.st_mode & 07777), status.st_uid, status.st_gid, status.st_nlink > 1};
}

// Removes the temporary files of runs that are gone: their lock is free.
// The caller holds the directory's lock, so no run is between creating
// its file and locking it.
void RemoveLeftovers(const std::filesystem::path& path, const FileDescriptor& directory, const std::string& prefix) {
  std::vector<std::string> candidates;
  const Result<std::vector<std::filesystem::path>> names = NamesInDirectory(directory.Get(), ".", path);
  if (!names) return;
  for (const std::filesystem::path& entry : names.Value()) {
    if (TemporaryName::IsOneOf(entry.native(), prefix)) candidates.push_back(entry.native());
  }
  for (const std::string& name : candidates) {
    const FileDescriptor leftover(
        ::openat(directory.Get(), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!leftover.IsOpen() || ::fstat(leftover.Get(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
    const Result<bool> locked = LockExclusive(leftover, name, LockWait::DoNotBlock);
    if (locked && locked.Value()) ::unlinkat(directory.Get(), name.c_str(), 0);
  }
}

// Held while a temporary file is made and locked, and while leftovers are
// looked for; a descriptor of its own, so the lock ends with it. A
// directory this user cannot read gets no cleaning: without its lock a
// live file could not be told from a leftover.
std::optional<FileDescriptor> LockDirectory(const FileDescriptor& directory, const std::filesystem::path& path) {
  FileDescriptor handle(::openat(directory.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!handle.IsOpen()) return std::nullopt;
  const Result<bool> locked = LockExclusive(handle, path, LockWait::Block);
  if (!locked || !locked.Value()) return std::nullopt;
  return handle;
}

// A new name in the directory, made by this call and nobody else's.
Result<FileDescriptor> CreateTemporary(const FileDescriptor& directory, const std::filesystem::path& path,
                                       const std::string& prefix, std::string& name) {
  for (;;) {
    name = TemporaryName::Fresh(prefix);
    FileDescriptor file(
        ::openat(directory.Get(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (file.IsOpen()) return file;
    if (errno != EEXIST) return Error{ErrorAction::CreateIn, path, LastSystemError()};
  }
}

// The names in the directory to the disk. A directory that cannot be
// synced (some file systems refuse) still holds the new name.
void SyncDirectory(const FileDescriptor& directory) {
  const FileDescriptor readable(::openat(directory.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (readable.IsOpen()) ::fsync(readable.Get());
}

}  // namespace

Result<AtomicReplace> AtomicReplace::Begin(const std::filesystem::path& target, Existing existing) {
  // A new file below a directory that cannot be walked names that directory.
  const Result<FilePlace> place =
      FilePlace::Find(target, existing == Existing::Optional ? ErrorAction::CreateIn : ErrorAction::Replace);
  if (!place) {
    if (!IsRefusal(place.Failure().Code)) return place.Failure();
    return Error{ErrorAction::Replace, place.Failure().Path, place.Failure().Code};
  }
  return Begin(place.Value(), existing);
}

Result<AtomicReplace> AtomicReplace::Begin(const FilePlace& place, Existing existing,
                                           const std::optional<FileMode>& newMode) {
  const std::filesystem::path& file = place.Resolved();
  const std::filesystem::path directoryPath = DirectoryOf(file);
  Result<FileDescriptor> directory = OpenDirectory(place, file, existing);
  if (!directory) return directory.Failure();
  Result<TargetMode> mode = CheckTarget(directory.Value(), place, file, existing);
  if (!mode) return mode.Failure();
  if (newMode) {
    mode.Value().Permissions = static_cast<mode_t>(newMode->Permissions);
    mode.Value().Owner = newMode->Owner;
    mode.Value().Group = newMode->Group;
  }

  const std::string prefix = TemporaryName::PrefixFor(file);
  const std::optional<FileDescriptor> directoryLock = LockDirectory(directory.Value(), directoryPath);
  if (directoryLock) RemoveLeftovers(directoryPath, directory.Value(), prefix);

  std::string name;
  Result<FileDescriptor> temporary = CreateTemporary(directory.Value(), directoryPath, prefix, name);
  if (!temporary) return temporary.Failure();
  // From here the replacement owns the file: a failure below removes it.
  AtomicReplace replacement(file, directoryPath / name, std::move(temporary).Value());
  replacement.directory_ = std::move(directory).Value();
  replacement.otherNames_ = mode.Value().OtherNames;
  const Result<bool> locked = LockExclusive(replacement.file_, replacement.temporary_, LockWait::DoNotBlock);
  if (!locked) return locked.Failure();
  if (::fchmod(replacement.file_.Get(), mode.Value().Permissions) != 0)
    return Error{ErrorAction::Replace, file, LastSystemError()};
  // Keep the owner and group where this user may (root, or a group the
  // user belongs to); otherwise the new file is the user's, as after any
  // editor's save.
  const TargetMode& kept = mode.Value();
  if (kept.Owner && (*kept.Owner != ::geteuid() || (kept.Group && *kept.Group != ::getegid()))) {
    const gid_t group = kept.Group ? *kept.Group : static_cast<gid_t>(-1);
    if (::fchown(replacement.file_.Get(), *kept.Owner, group) != 0) {
      // The group alone, if that much is allowed; if not, the file is the user's.
      [[maybe_unused]] const int groupKept = ::fchown(replacement.file_.Get(), static_cast<uid_t>(-1), group);
    }
  }
  return replacement;
}

AtomicReplace::~AtomicReplace() {
  // Removed before the lock goes, so nobody else ever sees it unlocked.
  if (!temporary_.empty()) ::unlinkat(directory_.Get(), temporary_.filename().c_str(), 0);
}

Result<FileDescriptor> AtomicReplace::OpenForWriting() const {
  // A second descriptor of the same open file: closing it after the
  // writing leaves the lock with file_.
  FileDescriptor writer(::fcntl(file_.Get(), F_DUPFD_CLOEXEC, 0));
  if (!writer.IsOpen()) return Error{ErrorAction::Replace, target_, LastSystemError()};
  return writer;
}

Status AtomicReplace::Commit() {
  if (::renameat(directory_.Get(), temporary_.filename().c_str(), directory_.Get(), target_.filename().c_str()) != 0)
    return Error{ErrorAction::Replace, target_, LastSystemError()};
  temporary_.clear();
  SyncDirectory(directory_);
  return {};
}

Result<bool> AtomicReplace::Exchange() {
#ifdef RENAME_EXCHANGE
  if (::renameat2(directory_.Get(), temporary_.filename().c_str(), directory_.Get(), target_.filename().c_str(),
                  RENAME_EXCHANGE) == 0) {
    exchanged_ = !exchanged_;
    SyncDirectory(directory_);
    return true;
  }
  // A kernel or a file system that cannot swap says so before it changes anything.
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
    return Error{ErrorAction::Replace, target_, LastSystemError()};
#endif
  return false;
}

void AtomicReplace::RemoveOld() {
  if (!exchanged_ || temporary_.empty()) return;
  ::unlinkat(directory_.Get(), temporary_.filename().c_str(), 0);
  temporary_.clear();
}

Status AtomicReplace::KeepOld(const std::filesystem::path& name) {
  // Never over a file that is there: the name is picked for the sysop to find.
  if (::linkat(directory_.Get(), temporary_.filename().c_str(), directory_.Get(), name.c_str(), 0) != 0)
    return Error{ErrorAction::Create, target_.parent_path() / name, LastSystemError()};
  return {};
}

Result<FileDescriptor> AtomicReplace::OpenForAppending() const {
  // The new file's own open file, not its name: whatever stands at the name
  // by now, the bytes go to the list this replacement made.
  FileDescriptor appender(::fcntl(file_.Get(), F_DUPFD_CLOEXEC, 0));
  if (!appender.IsOpen()) return Error{ErrorAction::Write, target_, LastSystemError()};
  const int flags = ::fcntl(appender.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(appender.Get(), F_SETFL, flags | O_APPEND) != 0)
    return Error{ErrorAction::Write, target_, LastSystemError()};
  return appender;
}

Result<FileDescriptor> AtomicReplace::OpenTargetForAppending() const {
  FileDescriptor appender(::openat(directory_.Get(), target_.filename().c_str(),
                                   O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!appender.IsOpen()) return Error{ErrorAction::Write, target_, LastSystemError()};
  struct stat status {};
  if (::fstat(appender.Get(), &status) != 0) return Error{ErrorAction::Write, target_, LastSystemError()};
  if (!S_ISREG(status.st_mode)) return Error{ErrorAction::Write, target_, MakeErrorCode(FileProblem::NotARegularFile)};
  return appender;
}

Result<FileDescriptor> AtomicReplace::OpenReplaced() const {
  FileDescriptor reader(::fcntl(file_.Get(), F_DUPFD_CLOEXEC, 0));
  if (!reader.IsOpen()) return Error{ErrorAction::Read, target_, LastSystemError()};
  return reader;
}

Result<FileDescriptor> AtomicReplace::OpenOld() const {
  FileDescriptor old(::openat(directory_.Get(), temporary_.filename().c_str(),
                              O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
  if (!old.IsOpen()) return Error{ErrorAction::Read, temporary_, LastSystemError()};
  return old;
}

}  // namespace quill

#include "platform/AtomicReplace.h"

#include <fcntl.h>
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
#include "platform/posix/LinkChain.h"

namespace quill {

namespace {

// The target's directory, opened once: the target is checked, the
// temporary file made and the rename done all in this one directory, so a
// directory swapped for a link on the way cannot send any of them
// elsewhere. Read access is not needed to replace a file in a directory;
// where it is missing the directory is opened for its names only.
Result<FileDescriptor> OpenDirectory(const std::filesystem::path& directory, const std::filesystem::path& target,
                                     AtomicReplace::Existing existing) {
  FileDescriptor handle(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
#ifdef O_PATH
  if (!handle.IsOpen() && errno == EACCES)
    handle = FileDescriptor(::open(directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
#endif
  if (handle.IsOpen()) return handle;
  // A required target below a directory that is not there is missing
  // itself; a new file names the directory that cannot take it.
  const bool missing = errno == ENOENT || errno == ENOTDIR;
  if (missing && existing == AtomicReplace::Existing::Required)
    return Error{ErrorAction::Replace, target, LastSystemError()};
  return Error{ErrorAction::CreateIn, directory, LastSystemError()};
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

// The target as it is opened, never through a link of its own: what the
// links were checked against is the file that is replaced.
Result<TargetMode> CheckTarget(const FileDescriptor& directory, const LinkChain& chain,
                               AtomicReplace::Existing existing) {
  const std::filesystem::path& target = chain.File;
  const std::string name = target.filename().string();
#ifdef O_PATH
  constexpr int LookOnly = O_PATH;
#else
  constexpr int LookOnly = O_RDONLY | O_NONBLOCK | O_NOCTTY;
#endif
  const FileDescriptor opened(::openat(directory.Get(), name.c_str(), LookOnly | O_NOFOLLOW | O_CLOEXEC));
  if (!opened.IsOpen()) {
    // Made a link since it was followed: the chain no longer ends here.
    if (errno == ELOOP) return Error{ErrorAction::Replace, target, LastSystemError()};
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    if (!missing || existing == AtomicReplace::Existing::Required)
      return Error{ErrorAction::Replace, target, LastSystemError()};
    if (Status links = CheckLinkOwners(chain, std::nullopt, ErrorAction::Replace); !links) return links.Failure();
    return NewFileMode();
  }
  struct stat status {};
  if (::fstat(opened.Get(), &status) != 0) return Error{ErrorAction::Replace, target, LastSystemError()};
  if (Status links = CheckLinkOwners(chain, status.st_uid, ErrorAction::Replace); !links) return links.Failure();
  if (!S_ISREG(status.st_mode)) return Error{ErrorAction::Replace, target, MakeErrorCode(FileProblem::NotARegularFile)};
  // Effective ids, as the kernel checks them for the write itself; and no
  // write bit at all stops root too, who would write through it.
  if ((status.st_mode & 0222) == 0)
    return Error{ErrorAction::Replace, target, std::make_error_code(std::errc::permission_denied)};
  if (::faccessat(directory.Get(), name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
    return Error{ErrorAction::Replace, target, LastSystemError()};
  return TargetMode{static_cast<mode_t>(status.st_mode & 07777), status.st_uid, status.st_gid, status.st_nlink > 1};
}

// Removes the temporary files of runs that are gone: their lock is free.
// The caller holds the directory's lock, so no run is between creating
// its file and locking it.
void RemoveLeftovers(const std::filesystem::path& path, const FileDescriptor& directory, const std::string& prefix) {
  std::vector<std::string> candidates;
  std::error_code reason;
  for (std::filesystem::directory_iterator entry(path, reason), end; !reason && entry != end; entry.increment(reason)) {
    std::string name = entry->path().filename().string();
    if (TemporaryName::IsOneOf(name, prefix)) candidates.push_back(std::move(name));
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

}  // namespace

Result<AtomicReplace> AtomicReplace::Begin(const std::filesystem::path& target, Existing existing) {
  const Result<LinkChain> chain = FollowLinks(target, ErrorAction::Replace);
  if (!chain) return chain.Failure();
  const std::filesystem::path& file = chain.Value().File;
  const std::filesystem::path directoryPath = DirectoryOf(file);
  Result<FileDescriptor> directory = OpenDirectory(directoryPath, file, existing);
  if (!directory) return directory.Failure();
  const Result<TargetMode> mode = CheckTarget(directory.Value(), chain.Value(), existing);
  if (!mode) return mode.Failure();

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
  if (mode.Value().Owner && (*mode.Value().Owner != ::geteuid() || *mode.Value().Group != ::getegid())) {
    if (::fchown(replacement.file_.Get(), *mode.Value().Owner, *mode.Value().Group) != 0) {
      // The group alone, if that much is allowed; if not, the file is the user's.
      [[maybe_unused]] const int groupKept =
          ::fchown(replacement.file_.Get(), static_cast<uid_t>(-1), *mode.Value().Group);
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
  // The rename is done; a directory that cannot be synced (some file
  // systems refuse, and one opened for its names only cannot be) still
  // holds the new name.
  ::fsync(directory_.Get());
  return {};
}

}  // namespace quill

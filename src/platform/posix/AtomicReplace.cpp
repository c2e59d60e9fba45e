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

namespace quill {

namespace {

constexpr const char* ReplaceAction = "Cannot replace";
constexpr const char* CreateAction = "Cannot create a file in";
constexpr std::string_view TemporaryTag = ".quill-";
constexpr std::string_view UniqueSuffix = "XXXXXX";  // what mkostemp fills in
constexpr int MostLinks = 40;                        // as the kernel allows

// The file a chain of symbolic links ends at; the path itself when it is
// no link or names nothing yet (a settings file not made so far).
Result<std::filesystem::path> ResolveLinks(const std::filesystem::path& target) {
  std::error_code reason;
  std::filesystem::path current = std::filesystem::absolute(target, reason);
  if (reason) return Error{ReplaceAction, target, reason};
  for (int hops = 0; hops < MostLinks; ++hops) {
    struct stat status {};
    if (::lstat(current.c_str(), &status) != 0) {
      if (errno == ENOENT || errno == ENOTDIR) return current;
      return Error{ReplaceAction, current, LastSystemError()};
    }
    if (!S_ISLNK(status.st_mode)) return current;
    const std::filesystem::path link = std::filesystem::read_symlink(current, reason);
    if (reason) return Error{ReplaceAction, current, reason};
    current = link.is_absolute() ? link : current.parent_path() / link;
  }
  return Error{ReplaceAction, target, std::make_error_code(std::errc::too_many_symbolic_link_levels)};
}

// Hidden, and named after the target, so a sysop who finds one after a
// power cut knows what it was.
std::string TemporaryPrefix(const std::filesystem::path& target) {
  // Built by appending: g++ 12 at -O3 takes "literal" + string for an
  // overlapping copy and warns.
  std::string prefix = ".";
  prefix += target.filename().string();
  prefix += TemporaryTag;
  return prefix;
}

struct TargetMode {
  mode_t Permissions = 0;
  std::optional<uid_t> Owner;
  std::optional<gid_t> Group;
};

Result<TargetMode> ModeOf(const std::filesystem::path& target, AtomicReplace::Existing existing) {
  struct stat status {};
  if (::stat(target.c_str(), &status) != 0) {
    // Not there, or below a file: the directory's refusal says more.
    const bool missing = errno == ENOENT || errno == ENOTDIR;
    if (!missing || existing == AtomicReplace::Existing::Required)
      return Error{ReplaceAction, target, LastSystemError()};
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return TargetMode{static_cast<mode_t>(0666 & ~mask), std::nullopt, std::nullopt};
  }
  if (!S_ISREG(status.st_mode)) return Error{ReplaceAction, target, MakeErrorCode(FileProblem::NotARegularFile)};
  // Effective ids, as the kernel checks them for the write itself.
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
    return Error{ReplaceAction, target, LastSystemError()};
  return TargetMode{static_cast<mode_t>(status.st_mode & 07777), status.st_uid, status.st_gid};
}

// Removes the temporary files of runs that are gone: their lock is free.
// The caller holds the directory's lock, so no run is between creating
// its file and locking it.
void RemoveLeftovers(const std::filesystem::path& path, const FileDescriptor& directory, const std::string& prefix) {
  const std::size_t nameSize = prefix.size() + UniqueSuffix.size();
  std::vector<std::string> candidates;
  std::error_code reason;
  for (std::filesystem::directory_iterator entry(path, reason), end; !reason && entry != end; entry.increment(reason)) {
    std::string name = entry->path().filename().string();
    if (name.size() == nameSize && name.starts_with(prefix)) candidates.push_back(std::move(name));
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
// looked for. A directory this user cannot open gets no cleaning: without
// its lock a live file could not be told from a leftover.
std::optional<FileDescriptor> LockDirectory(const std::filesystem::path& directory) {
  FileDescriptor handle(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!handle.IsOpen()) return std::nullopt;
  const Result<bool> locked = LockExclusive(handle, directory, LockWait::Block);
  if (!locked || !locked.Value()) return std::nullopt;
  return handle;
}

void SyncDirectory(const std::filesystem::path& directory) {
  const FileDescriptor handle(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The rename is done; a directory that cannot be synced (some file
  // systems refuse) still holds the new name.
  if (handle.IsOpen()) ::fsync(handle.Get());
}

}  // namespace

Result<AtomicReplace> AtomicReplace::Begin(const std::filesystem::path& target, Existing existing) {
  const Result<std::filesystem::path> resolved = ResolveLinks(target);
  if (!resolved) return resolved.Failure();
  const std::filesystem::path& file = resolved.Value();
  const Result<TargetMode> mode = ModeOf(file, existing);
  if (!mode) return mode.Failure();

  const std::filesystem::path directory = DirectoryOf(file);
  const std::string prefix = TemporaryPrefix(file);
  const std::optional<FileDescriptor> directoryLock = LockDirectory(directory);
  if (directoryLock) RemoveLeftovers(directory, *directoryLock, prefix);

  std::string pattern = (directory / (prefix + std::string(UniqueSuffix))).string();
  FileDescriptor temporary(::mkostemp(pattern.data(), O_CLOEXEC));
  if (!temporary.IsOpen()) return Error{CreateAction, directory, LastSystemError()};
  // From here the replacement owns the file: a failure below removes it.
  AtomicReplace replacement(file, pattern, std::move(temporary));
  const Result<bool> locked = LockExclusive(replacement.file_, replacement.temporary_, LockWait::DoNotBlock);
  if (!locked) return locked.Failure();
  if (::fchmod(replacement.file_.Get(), mode.Value().Permissions) != 0)
    return Error{ReplaceAction, file, LastSystemError()};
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
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

Result<FileDescriptor> AtomicReplace::OpenForWriting() const {
  // A second descriptor of the same open file: closing it after the
  // writing leaves the lock with file_.
  FileDescriptor writer(::fcntl(file_.Get(), F_DUPFD_CLOEXEC, 0));
  if (!writer.IsOpen()) return Error{ReplaceAction, target_, LastSystemError()};
  return writer;
}

Status AtomicReplace::Commit() {
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return Error{ReplaceAction, target_, LastSystemError()};
  temporary_.clear();
  SyncDirectory(DirectoryOf(target_));
  return {};
}

}  // namespace quill

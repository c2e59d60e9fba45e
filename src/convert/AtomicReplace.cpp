#include "convert/AtomicReplace.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "convert/FileError.h"

namespace quill {

namespace {
constexpr const char* ReplaceAction = "Cannot replace";

std::filesystem::path ResolveLinks(const std::filesystem::path& target) {
  char resolved[PATH_MAX];
  if (::realpath(target.c_str(), resolved) == nullptr) throw FileError{ReplaceAction, target, errno};
  return resolved;
}

std::filesystem::path DirectoryOf(const std::filesystem::path& file) {
  const std::filesystem::path parent = file.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

void SyncDirectory(const std::filesystem::path& directory) {
  const FileDescriptor handle(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The rename is done; a directory that cannot be synced (some file
  // systems refuse) still holds the new name.
  if (handle.IsOpen()) ::fsync(handle.Get());
}
}  // namespace

AtomicReplace::AtomicReplace(const std::filesystem::path& target) : target_(ResolveLinks(target)) {
  // Effective ids, as the kernel checks them for the write itself.
  if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) throw FileError{ReplaceAction, target_, errno};
  struct stat status {};
  if (::stat(target_.c_str(), &status) != 0) throw FileError{ReplaceAction, target_, errno};

  // Hidden, and named after the list, so a sysop who finds one after a
  // power cut knows what it was.
  std::string name = target_.filename().string();
  name.insert(0, 1, '.');
  name.append(".quill-XXXXXX");
  std::string pattern = (DirectoryOf(target_) / name).string();
  file_ = FileDescriptor(::mkostemp(pattern.data(), O_CLOEXEC));
  if (!file_.IsOpen()) throw FileError{ReplaceAction, target_, errno};
  temporary_ = pattern;
  if (::fchmod(file_.Get(), status.st_mode & 07777) != 0) {
    const int reason = errno;
    file_.Close();
    ::unlink(temporary_.c_str());
    temporary_.clear();
    throw FileError{ReplaceAction, target_, reason};
  }
  // Keep the owner and group where this user may (root, or a group the
  // user belongs to); otherwise the new file is the user's, as after any
  // editor's save.
  if (status.st_uid != ::geteuid() || status.st_gid != ::getegid()) {
    if (::fchown(file_.Get(), status.st_uid, status.st_gid) != 0) (void)::fchown(file_.Get(), static_cast<uid_t>(-1), status.st_gid);
  }
}

AtomicReplace::~AtomicReplace() {
  file_.Close();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

FileDescriptor AtomicReplace::TakeFile() { return std::move(file_); }

void AtomicReplace::Commit() {
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) throw FileError{ReplaceAction, target_, errno};
  temporary_.clear();
  SyncDirectory(DirectoryOf(target_));
}

}  // namespace quill

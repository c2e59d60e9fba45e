/*
 * Opens the file that a walk found, by its name in the directory the walk left open, and repeats
 * the owner checks on the opened file itself. The file is handed out only once both checks pass.
 */
#include "platform/posix/PlacedOpen.h"

#include <fcntl.h>
#include <unistd.h>

namespace quill {

Status CheckHardLinks(const FilePlace& place, const struct stat& file, const char* action,
                      const std::filesystem::path& shown) {
  // Directories are exempt, as their link count is commonly above one without any second name.
  if (file.st_nlink <= 1 || ::geteuid() != 0 || S_ISDIR(file.st_mode)) return {};
  struct stat directory {};
  if (::fstat(place.Directory().Get(), &directory) != 0) return Error{action, shown, LastSystemError()};
  // A file of user 1001's with two names passes in a directory of 1001's, but not in one of
  // root's.
  if (directory.st_uid == file.st_uid) return {};
  return Error{action, shown, MakeErrorCode(FileProblem::ForeignHardLink)};
}

Result<FileDescriptor> OpenInPlace(const FilePlace& place, int flags, mode_t mode, const char* action,
                                   const std::filesystem::path& shown, struct stat& status) {
  FileDescriptor file(::openat(place.Directory().Get(), place.Name().c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode));
  if (!file.IsOpen()) return Error{action, shown, LastSystemError()};
  if (::fstat(file.Get(), &status) != 0) return Error{action, shown, LastSystemError()};
  // The name may stand for another file by now (another run replaced it):
  // the links that led here must allow that one too.
  if (const FollowedLink* refused = RefusedLink(place, static_cast<std::uint32_t>(status.st_uid)))
    return Error{action, refused->Path, ForeignLinkError(refused->Owner)};
  if (Status links = CheckHardLinks(place, status, action, shown); !links) return links.Failure();
  return file;
}

}  // namespace quill

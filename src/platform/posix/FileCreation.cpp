#include "platform/FileCreation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/LinkChain.h"

namespace quill {

namespace {

enum class Emptied { No, Yes };

// Through a link only where its owner may send us (see LinkChain.h): the
// file at the end of the chain is opened with O_NOFOLLOW and its owner
// checked again on the open file, so nothing put in its place meanwhile
// gets written; it is emptied only after that check.
Result<FileDescriptor> Open(const std::filesystem::path& path, int flags, Emptied emptied) {
  const Result<LinkChain> chain = FollowLinks(path, ErrorAction::Create);
  if (!chain) return chain.Failure();
  // Checked before the open too: a device at the end of a planted link is
  // never opened, and nothing is made at the end of one.
  if (Status links = CheckLinkOwners(chain.Value(), chain.Value().FileOwner, ErrorAction::Create); !links)
    return links.Failure();
  const std::filesystem::path& file = chain.Value().Links.empty() ? path : chain.Value().File;
  FileDescriptor opened(::open(file.c_str(), flags | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (!opened.IsOpen()) return Error{ErrorAction::Create, file, LastSystemError()};
  struct stat status {};
  if (::fstat(opened.Get(), &status) != 0) return Error{ErrorAction::Create, file, LastSystemError()};
  if (Status links = CheckLinkOwners(chain.Value(), status.st_uid, ErrorAction::Create); !links) return links.Failure();
  if (emptied == Emptied::Yes && ::ftruncate(opened.Get(), 0) != 0)
    return Error{ErrorAction::Create, file, LastSystemError()};
  return opened;
}
}  // namespace

Result<FileDescriptor> CreateEmptied(const std::filesystem::path& path) { return Open(path, O_WRONLY, Emptied::Yes); }

Result<FileDescriptor> OpenOrCreate(const std::filesystem::path& path) { return Open(path, O_RDWR, Emptied::No); }

bool StillNamedBy(const FileDescriptor& file, const std::filesystem::path& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(file.Get(), &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

}  // namespace quill

/*
 * Opens files for writing, creating them where missing, and tells whether a name still leads to an
 * open file. The path forms look up the place first and then share one Open with the place form. A
 * caller that keeps its FilePlace can pass it to StillNamedBy later.
 */
#include "platform/FileCreation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FilePlace.h"
#include "platform/posix/PlacedOpen.h"

namespace quill {

namespace {

enum class Emptied { No, Yes };

// Made or opened in the directory the walk found, never through a link at
// its name; emptied only once the file opened has passed the checks.
Result<FileDescriptor> Open(const FilePlace& place, int flags, Emptied emptied) {
  struct stat status {};
  Result<FileDescriptor> opened = OpenInPlace(place, flags | O_CREAT, 0644, ErrorAction::Create, place.Path(), status);
  if (!opened) return opened.Failure();
  // O_TRUNC among the flags would empty the file during the open itself, before a check could
  // refuse it.
  if (emptied == Emptied::Yes && ::ftruncate(opened.Value().Get(), 0) != 0)
    return Error{ErrorAction::Create, place.Path(), LastSystemError()};
  return opened;
}

Result<FileDescriptor> Open(const std::filesystem::path& path, int flags, Emptied emptied) {
  const Result<FilePlace> place = FilePlace::Find(path, ErrorAction::Create);
  if (!place) return place.Failure();
  return Open(place.Value(), flags, emptied);
}

}  // namespace

Result<FileDescriptor> CreateEmptied(const std::filesystem::path& path) { return Open(path, O_WRONLY, Emptied::Yes); }

Result<FileDescriptor> OpenOrCreate(const std::filesystem::path& path) { return Open(path, O_RDWR, Emptied::No); }

Result<FileDescriptor> OpenOrCreate(const FilePlace& place) { return Open(place, O_RDWR, Emptied::No); }

bool StillNamedBy(const FileDescriptor& file, const FilePlace& place) {
  struct stat opened {};
  struct stat named {};
  // Device and inode together identify a file. A link now at the name compares as itself, so it
  // gives false even where it leads to the same file, as does a name that is gone.
  return ::fstat(file.Get(), &opened) == 0 &&
         ::fstatat(place.Directory().Get(), place.Name().c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

}  // namespace quill

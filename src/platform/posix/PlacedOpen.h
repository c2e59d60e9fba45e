#pragma once
// Opening the file a walk found (FilePlace), in its directory and never
// through a link, and checking that the file opened is the one the walk
// checked.

#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "platform/FilePlace.h"
#include "platform/Result.h"

namespace quill {

// Opens the place's name in its directory with flags (O_NOFOLLOW and
// O_CLOEXEC added, mode for a file made); status gets the open file's. The
// links the walk followed must allow the file opened (RefusedLink), and as
// root it must not be another user's hard link (CheckHardLinks). shown names the file in
// the Error, with action.
Result<FileDescriptor> OpenInPlace(const FilePlace& place, int flags, mode_t mode, const char* action,
                                   const std::filesystem::path& shown, struct stat& status);

// The first link place followed at its last part that may not lead to a
// file of fileOwner's; none when all may.
const FollowedLink* RefusedLink(const FilePlace& place, std::uint32_t fileOwner);

// Run as root, a file with other names must belong to the owner of its
// directory (FileProblem::ForeignHardLink otherwise).
Status CheckHardLinks(const FilePlace& place, const struct stat& file, const char* action,
                      const std::filesystem::path& shown);

// The names in the directory name in directory ("." for directory itself).
Result<std::vector<std::filesystem::path>> NamesInDirectory(int directory, const char* name,
                                                            const std::filesystem::path& shown);

}  // namespace quill

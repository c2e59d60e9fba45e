#pragma once
// The symbolic links a file is written through, and whose they are. A link
// is followed only when it belongs to this user or to the owner of the file
// it leads to: a link another user planted in a directory they can write
// (an area, a shared root) must not turn a run by root or by the sysop into
// a write to a file of theirs.

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/Result.h"

namespace quill {

struct LinkChain {
  struct Link {
    std::filesystem::path Path;
    uid_t Owner = 0;
  };
  std::filesystem::path File;      // where the chain ends, absolute: the path itself when it is no link
  std::optional<uid_t> FileOwner;  // as the chain was followed; none when the file is missing
  std::vector<Link> Links;         // in the order they were followed
};

// Follows the chain of links at path's last part; an Error with action
// when a link cannot be read or the chain does not end.
Result<LinkChain> FollowLinks(const std::filesystem::path& path, const char* action);

// Refuses (FileProblem::ForeignLink, naming the link) when a link of the
// chain belongs neither to this user nor to fileOwner, the owner of the
// file as it was opened; no owner for a file that is not there yet, whose
// links must all be this user's.
Status CheckLinkOwners(const LinkChain& chain, std::optional<uid_t> fileOwner, const char* action);

}  // namespace quill

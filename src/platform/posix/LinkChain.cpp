/*
 * Walks the symbolic links at the end of a path one by one, noting each link's owner, and judges
 * those owners in a separate step. The two are apart so that the file can be opened in between and
 * its real owner passed to the check.
 */
#include "platform/posix/LinkChain.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace quill {

namespace {
constexpr int MostLinks = 40;  // as the kernel allows
}  // namespace

Result<LinkChain> FollowLinks(const std::filesystem::path& path, const char* action) {
  std::error_code reason;
  LinkChain chain;
  chain.File = std::filesystem::absolute(path, reason);
  if (reason) return Error{action, path, reason};
  // With 40 links the 41st pass finds the file itself; a 41st link uses up that pass and ends in
  // the error below.
  for (int hops = 0; hops <= MostLinks; ++hops) {
    struct stat status {};
    if (::lstat(chain.File.c_str(), &status) != 0) {
      // A missing end is no failure: the links followed so far are returned and FileOwner stays
      // empty.
      if (errno == ENOENT || errno == ENOTDIR) return chain;
      return Error{action, chain.File, LastSystemError()};
    }
    if (!S_ISLNK(status.st_mode)) {
      chain.FileOwner = status.st_uid;
      return chain;
    }
    const std::filesystem::path link = std::filesystem::read_symlink(chain.File, reason);
    if (reason) return Error{action, chain.File, reason};
    chain.Links.push_back({chain.File, status.st_uid});
    // A relative target counts from the link's own directory: /a/b pointing to c leads to /a/c.
    chain.File = link.is_absolute() ? link : chain.File.parent_path() / link;
  }
  return Error{action, path, std::make_error_code(std::errc::too_many_symbolic_link_levels)};
}

Status CheckLinkOwners(const LinkChain& chain, std::optional<uid_t> fileOwner, const char* action) {
  const uid_t self = ::geteuid();
  for (const LinkChain::Link& link : chain.Links) {
    // An empty fileOwner equals no uid, so then only this user's links pass.
    if (link.Owner != self && link.Owner != fileOwner) {
      return Error{action, link.Path, MakeErrorCode(FileProblem::ForeignLink)};
    }
  }
  return {};
}

}  // namespace quill

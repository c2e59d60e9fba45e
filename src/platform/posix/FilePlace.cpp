/*
 * Resolves a path part by part through directory descriptors, so that a symbolic link met on the
 * way is held against its owner before what it leads to is used. Walk enters the directories
 * before the last part with Enter and looks at the last part itself; a link in either place goes
 * to FollowLink, which calls Walk again on the link's text. One Walker goes by reference through
 * these nested walks. The Spot at the end keeps its directory open, and FilePlaceBuilder turns it
 * into a FilePlace, so that RemoveFile and NamesIn can act on a name in that directory without
 * resolving the path again.
 */
#include "platform/FilePlace.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/posix/PlacedOpen.h"

namespace quill {

namespace {

constexpr int MostLinks = 40;  // as the kernel allows

#ifdef O_PATH
// Opens anything for looking only: a FIFO or a device is not opened as
// such, and a link without O_FOLLOW is the link itself.
constexpr int LookOnly = O_PATH;
#else
// Without O_PATH only directories are opened with this; Look takes the status by name instead.
constexpr int LookOnly = O_RDONLY | O_NONBLOCK | O_NOCTTY;
#endif

// The error value is the link owner's uid, so the message can name the owner long after the walk.
// Value 0 would read as success, but the checks here never refuse a link of root's.
class ForeignLinkCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "quill link"; }
  std::string message(int value) const override {
    const auto owner = static_cast<uid_t>(value);
    std::string name = std::to_string(owner);
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    // A uid without an entry leaves found null, and a buffer too small is an error; either way the
    // message has the number alone.
    if (::getpwuid_r(owner, &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr)
      name = std::string(found->pw_name) + " (uid " + std::to_string(owner) + ")";
    else
      name = "uid " + name;
    return "Link owned by another user, " + name + ", not followed";
  }
};

// One instance for the whole program: error categories are compared by address, as IsForeignLink
// does.
const ForeignLinkCategory& ForeignLinks() {
  static const ForeignLinkCategory category;
  return category;
}

struct Walker {
  const char* Action;
  FilePlace::Parents Parents;
  uid_t Self = ::geteuid();
  // Counted down across all nested walks, so two links that lead to each other end the walk too.
  int LinksLeft = MostLinks;
};

// The end of a walk: the directory, the last part's name in it, the path
// walked, and what stands there (not followed), when something does.
struct Spot {
  FileDescriptor Directory;
  std::string Name;
  std::filesystem::path Shown;
  std::optional<struct stat> Status;
  // Links among the directories before the last part are not kept here; Enter settles those
  // itself.
  std::vector<FollowedLink> Links;  // followed to reach the last part
};

// A part of a path, opened where it stands without following it.
struct Looked {
  // Stays closed where there is no O_PATH; only Status is filled then.
  FileDescriptor File;
  struct stat Status {};
};

// Empty parts and "." are dropped, ".." is kept: "/a//./b/" gives "a" and "b", and "/" gives none.
std::vector<std::string> PartsOf(std::string_view path) {
  std::vector<std::string> parts;
  while (!path.empty()) {
    const std::size_t end = std::min(path.find('/'), path.size());
    const std::string_view part = path.substr(0, end);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    path.remove_prefix(std::min(end + 1, path.size()));
  }
  return parts;
}

// The default reason is evaluated at each call, so it is the error of the system call that just
// failed.
Error Failed(const Walker& walker, const std::filesystem::path& shown, std::error_code reason = LastSystemError()) {
  return Error{walker.Action, shown, reason};
}

// Opened and looked at as one object, so what is checked is what is used.
Result<Looked> Look(const Walker& walker, int directory, const std::string& name, const std::filesystem::path& shown) {
  Looked looked;
#ifdef O_PATH
  looked.File = FileDescriptor(::openat(directory, name.c_str(), LookOnly | O_NOFOLLOW | O_CLOEXEC));
  if (!looked.File.IsOpen()) return Failed(walker, shown);
  if (::fstat(looked.File.Get(), &looked.Status) != 0) return Failed(walker, shown);
#else
  if (::fstatat(directory, name.c_str(), &looked.Status, AT_SYMLINK_NOFOLLOW) != 0) return Failed(walker, shown);
#endif
  return looked;
}

Result<std::string> LinkText(const Walker& walker, int directory, const std::string& name, const Looked& link,
                             const std::filesystem::path& shown) {
  // One byte more than the link's size, so that a full buffer means the text may be cut off. For a
  // size of 10 the buffer is 11; if the link now holds 20, 11 bytes come back, the buffer grows to
  // 22 and the next read fits. A size of 0, which some file systems report, starts with 256.
  std::string text(static_cast<std::size_t>(link.Status.st_size > 0 ? link.Status.st_size : 255) + 1, '\0');
  for (;;) {
#ifdef O_PATH
    static_cast<void>(directory), static_cast<void>(name);
    // The empty name reads the very link that was opened, whose owner is in link.Status, even if
    // the name stands for something else by now.
    const ssize_t got = ::readlinkat(link.File.Get(), "", text.data(), text.size());
#else
    const ssize_t got = ::readlinkat(directory, name.c_str(), text.data(), text.size());
#endif
    if (got < 0) return Failed(walker, shown);
    if (static_cast<std::size_t>(got) < text.size()) {
      text.resize(static_cast<std::size_t>(got));
      return text;
    }
    text.resize(text.size() * 2);
  }
}

// With user 1000 running, a link of 1001's may lead to a file of 1001's but not to one of 1000's.
// Where the target is missing there is no owner to match, so only links of root's or of this
// user's pass.
bool MayFollow(const Walker& walker, uid_t linkOwner, std::optional<uid_t> targetOwner) {
  return linkOwner == 0 || linkOwner == walker.Self || (targetOwner && *targetOwner == linkOwner);
}

Result<FileDescriptor> OpenDirectoryAt(const Walker& walker, int directory, const char* name,
                                       const std::filesystem::path& shown) {
  // O_NOFOLLOW and O_DIRECTORY make this fail if the name has become a link or something other
  // than a directory since it was looked at.
  FileDescriptor opened(::openat(directory, name, LookOnly | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!opened.IsOpen()) return Failed(walker, shown);
  return opened;
}

Result<Spot> Walk(Walker& walker, int start, const std::filesystem::path& startShown, std::string_view path);

// A link met on the walk, followed to its end by the same rules, and
// allowed by the owner of what it leads to.
Result<Spot> FollowLink(Walker& walker, int directory, const std::filesystem::path& directoryShown,
                        const std::string& name, const Looked& link) {
  const std::filesystem::path shown = directoryShown / name;
  // The 40th link brings the count to 0 and is still followed; the 41st fails.
  if (--walker.LinksLeft < 0)
    return Failed(walker, shown, std::make_error_code(std::errc::too_many_symbolic_link_levels));
  const Result<std::string> text = LinkText(walker, directory, name, link, shown);
  if (!text) return text.Failure();
  // A relative text is resolved from the directory that holds the link; an absolute one makes Walk
  // start again at the root.
  Result<Spot> end = Walk(walker, directory, directoryShown, text.Value());
  if (!end) return end.Failure();
  const std::optional<uid_t> owner =
      end.Value().Status ? std::optional<uid_t>(end.Value().Status->st_uid) : std::nullopt;
  // Each link of a chain is checked against the end of the chain, not against the next link.
  if (!MayFollow(walker, link.Status.st_uid, owner)) return Failed(walker, shown, ForeignLinkError(link.Status.st_uid));
  // Links further down the chain were added by the inner calls, so putting this one in front keeps
  // the order: for a to b to a file, b comes back first and a goes before it.
  end.Value().Links.insert(end.Value().Links.begin(), FollowedLink{shown, link.Status.st_uid});
  return end;
}

// One directory further down: name in directory, a link followed by the rule.
Result<FileDescriptor> Enter(Walker& walker, const FileDescriptor& directory, const std::string& name,
                             std::filesystem::path& shown) {
  // The parent directory is never a link, so it needs no look. The shown path keeps the ".." as it
  // is.
  if (name == "..") {
    shown /= name;
    return OpenDirectoryAt(walker, directory.Get(), "..", shown);
  }
  Result<Looked> looked = Look(walker, directory.Get(), name, shown / name);
  if (!looked && looked.Failure().Code == std::errc::no_such_file_or_directory &&
      walker.Parents == FilePlace::Parents::Create) {
    // EEXIST means that another process made the name in the meantime. The second look treats
    // whatever stands there now like any other part, a link included.
    if (::mkdirat(directory.Get(), name.c_str(), 0700) != 0 && errno != EEXIST)
      return Error{ErrorAction::MakeDirectory, shown / name, LastSystemError()};
    looked = Look(walker, directory.Get(), name, shown / name);
  }
  if (!looked) return looked.Failure();
  // With O_PATH the descriptor that was looked at is passed on as it is, so the name is not looked
  // up a second time.
  if (S_ISDIR(looked.Value().Status.st_mode)) {
    shown /= name;
#ifdef O_PATH
    return std::move(looked.Value().File);
#else
    return OpenDirectoryAt(walker, directory.Get(), name.c_str(), shown);
#endif
  }
  if (!S_ISLNK(looked.Value().Status.st_mode))
    return Failed(walker, shown / name, std::make_error_code(std::errc::not_a_directory));
  Result<Spot> end = FollowLink(walker, directory.Get(), shown, name, looked.Value());
  if (!end) return end.Failure();
  // A link whose last part is missing is an error even with Parents::Create; the directory it
  // names is not made.
  if (!end.Value().Status)
    return Failed(walker, end.Value().Shown, std::make_error_code(std::errc::no_such_file_or_directory));
  Result<FileDescriptor> opened =
      OpenDirectoryAt(walker, end.Value().Directory.Get(), end.Value().Name.c_str(), end.Value().Shown);
  if (!opened) return opened.Failure();
  // The owner the link was allowed by must be the directory's that is used.
  struct stat status {};
  if (::fstat(opened.Value().Get(), &status) != 0) return Failed(walker, end.Value().Shown);
  // Device and inode together identify the directory. If they differ, the name was given to
  // another one between the walk and the open, and the owner check held for the wrong one.
  if (status.st_dev != end.Value().Status->st_dev || status.st_ino != end.Value().Status->st_ino)
    return Failed(walker, end.Value().Shown, MakeErrorCode(FileProblem::SwappedWhileOpened));
  // From here on the path shown is the link's target, because the parts that follow are looked up
  // there.
  shown = end.Value().Shown;
  return opened;
}

Result<Spot> Walk(Walker& walker, int start, const std::filesystem::path& startShown, std::string_view path) {
  const bool absolute = path.starts_with('/');
  // Opening "." gives each walk a descriptor of its own, so the caller's directory stays open and
  // untouched. It works for AT_FDCWD as well.
  FileDescriptor directory(absolute ? ::open("/", LookOnly | O_DIRECTORY | O_CLOEXEC)
                                    : ::openat(start, ".", LookOnly | O_DIRECTORY | O_CLOEXEC));
  std::filesystem::path shown = absolute ? std::filesystem::path("/") : startShown;
  if (!directory.IsOpen()) return Failed(walker, shown);
  std::vector<std::string> parts = PartsOf(path);
  // Only "/", "." and the like have no parts; the name "." then stands for the directory itself.
  if (parts.empty()) parts.emplace_back(".");
  // For "a/b/c" this enters a and b; c is left to the look below, since it may be missing or no
  // directory.
  for (std::size_t index = 0; index + 1 < parts.size(); ++index) {
    Result<FileDescriptor> next = Enter(walker, directory, parts[index], shown);
    if (!next) return next.Failure();
    directory = std::move(next).Value();
  }
  const std::string& name = parts.back();
  const std::filesystem::path here = name == "." ? shown : shown / name;
  Result<Looked> looked = Look(walker, directory.Get(), name, here);
  if (!looked) {
    // A missing last part is a result, not a failure: the Spot has no Status, and its open
    // directory is where the file can be made.
    if (looked.Failure().Code != std::errc::no_such_file_or_directory) return looked.Failure();
    return Spot{std::move(directory), name, here, std::nullopt, {}};
  }
  // Because of this a Spot never describes a link, only what stands at the end of the chain.
  if (S_ISLNK(looked.Value().Status.st_mode)) return FollowLink(walker, directory.Get(), shown, name, looked.Value());
  return Spot{std::move(directory), name, here, looked.Value().Status, {}};
}

// Used only for the path shown; the walk itself starts at AT_FDCWD. So a failure may give "."
// without changing which file is found.
std::filesystem::path WorkingDirectory() {
  std::string buffer(256, '\0');
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return ".";
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return buffer;
}

// There is no case for a link, since Walk has already followed it.
FileKind KindFrom(const std::optional<struct stat>& status) {
  if (!status) return FileKind::Missing;
  if (S_ISREG(status->st_mode)) return FileKind::Regular;
  if (S_ISDIR(status->st_mode)) return FileKind::Directory;
  return FileKind::Other;
}

}  // namespace

std::error_code ForeignLinkError(std::uint32_t owner) { return {static_cast<int>(owner), ForeignLinks()}; }

// Takes both forms: the code that carries the owner's uid and the plain FileProblem one.
bool IsForeignLink(const std::error_code& code) {
  return &code.category() == &ForeignLinks() || code == MakeErrorCode(FileProblem::ForeignLink);
}

// The rule of MayFollow once more, for the owner of the file as it was opened, who may differ from
// the one seen on the walk.
const FollowedLink* RefusedLink(const FilePlace& place, std::uint32_t fileOwner) {
  const uid_t self = ::geteuid();
  for (const FollowedLink& link : place.Links()) {
    if (link.Owner != 0 && link.Owner != self && link.Owner != fileOwner) return &link;
  }
  return nullptr;
}

// For these codes Build keeps the path in the Error that was refused, instead of the one the
// caller gave.
bool IsRefusal(const std::error_code& code) {
  return IsForeignLink(code) || code == MakeErrorCode(FileProblem::ForeignHardLink) ||
         code == MakeErrorCode(FileProblem::SwappedWhileOpened);
}

struct FilePlaceBuilder {
  static Result<FilePlace> Build(Result<Spot> spot, const std::filesystem::path& path);
};

Result<FilePlace> FilePlaceBuilder::Build(Result<Spot> spot, const std::filesystem::path& path) {
  if (!spot) {
    // A refusal names the link, a directory not made (or not there to
    // make a file in) the directory; any other failure names the path as
    // it was given.
    Error failed = spot.Failure();
    const bool namesPart = failed.Action == ErrorAction::MakeDirectory || failed.Action == ErrorAction::CreateIn;
    if (!IsRefusal(failed.Code) && !namesPart) failed.Path = path;
    return failed;
  }
  FilePlace place;
  place.path_ = path;
  place.resolved_ = spot.Value().Shown;
  place.directory_ = std::move(spot.Value().Directory);
  place.name_ = spot.Value().Name;
  place.kind_ = KindFrom(spot.Value().Status);
  place.links_ = std::move(spot.Value().Links);
  // When nothing stands there, device_ and inode_ are left as FilePlace sets them up; kind_ says
  // Missing.
  if (spot.Value().Status) {
    place.device_ = static_cast<std::uint64_t>(spot.Value().Status->st_dev);
    place.inode_ = static_cast<std::uint64_t>(spot.Value().Status->st_ino);
  }
  return place;
}

// An empty path is taken as ".", the working directory.
Result<FilePlace> FilePlace::Find(const std::filesystem::path& path, const char* action, Parents parents) {
  Walker walker{action, parents};
  const std::string& text = path.native();
  const std::filesystem::path start = text.starts_with('/') ? std::filesystem::path("/") : WorkingDirectory();
  return FilePlaceBuilder::Build(Walk(walker, AT_FDCWD, start,
                                      text.empty() ? std::string_view(".") : std::string_view(text)),
                                 path);
}

// Starts from the directory already open, not from its path. If /home/a/conf is a link to
// /srv/conf, the name conf.bak is looked up in /srv, while an ordinary failure names
// /home/a/conf.bak.
Result<FilePlace> FilePlace::Beside(const std::filesystem::path& name, const char* action) const {
  Walker walker{action, Parents::MustExist};
  return FilePlaceBuilder::Build(Walk(walker, directory_.Get(), resolved_.parent_path(), name.native()),
                                 path_.parent_path() / name);
}

Result<FileKind> KindOf(const std::filesystem::path& path) {
  const Result<FilePlace> place = FilePlace::Find(path, ErrorAction::Read);
  if (!place) {
    const std::error_code& reason = place.Failure().Code;
    // A missing or wrong directory on the way also means that the file is missing. Refused links
    // and other failures stay errors.
    if (reason == std::errc::no_such_file_or_directory || reason == std::errc::not_a_directory)
      return FileKind::Missing;
    return place.Failure();
  }
  return place.Value().Kind();
}

// Links are not followed, so one that leads nowhere still counts. A failure that leaves the answer
// open, such as a directory that may not be searched, counts as existing, so the name is not taken
// for free.
bool NameExists(const std::filesystem::path& path) {
  struct stat status {};
  return ::fstatat(AT_FDCWD, path.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

bool IsSymbolicLink(const std::filesystem::path& path) {
  struct stat status {};
  return ::fstatat(AT_FDCWD, path.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
}

// The walk follows a link at the last part, so the file at its end is removed and the link stays.
// A directory is not removed, as unlinkat gets no AT_REMOVEDIR.
Status RemoveFile(const std::filesystem::path& path) {
  const Result<FilePlace> place = FilePlace::Find(path, ErrorAction::Remove);
  if (!place) return place.Failure();
  if (::unlinkat(place.Value().Directory().Get(), place.Value().Name().c_str(), 0) != 0)
    return Error{ErrorAction::Remove, path, LastSystemError()};
  return {};
}

Result<std::vector<std::filesystem::path>> NamesInDirectory(int directory, const char* name,
                                                            const std::filesystem::path& shown) {
  // Its own descriptor, opened for reading, for the listing to use up.
  const int listed = ::openat(directory, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (listed < 0) return Error{ErrorAction::Read, shown, LastSystemError()};
  // From here on the stream owns the descriptor and closedir closes both; only when this fails
  // must it be closed by hand.
  DIR* stream = ::fdopendir(listed);
  if (stream == nullptr) {
    const Error failed{ErrorAction::Read, shown, LastSystemError()};
    ::close(listed);
    return failed;
  }
  std::vector<std::filesystem::path> names;
  // readdir returns null both at the end and on failure, and only errno tells them apart. It is
  // cleared before the loop and read before closedir can change it.
  errno = 0;
  for (const dirent* entry = ::readdir(stream); entry != nullptr; entry = ::readdir(stream)) {
    const std::string_view found = entry->d_name;
    if (found != "." && found != "..") names.emplace_back(found);
  }
  const std::error_code reason = LastSystemError();
  ::closedir(stream);
  if (reason) return Error{ErrorAction::Read, shown, reason};
  return names;
}

// Directory() is the parent here; the directory to list is the name in it.
Result<std::vector<std::filesystem::path>> NamesIn(const FilePlace& directory) {
  return NamesInDirectory(directory.Directory().Get(), directory.Name().c_str(), directory.Path());
}

}  // namespace quill

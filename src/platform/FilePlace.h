#pragma once
// Where a file stands, found without following a link that someone else
// planted. The path is walked from its start one part at a time, each
// directory opened without following a link. A link, in the last part or
// in any directory before it, is followed only when it belongs to root, to
// the user running the program or to the owner of what it leads to: a
// root-made /bbs -> /home/sysop/bbs works for the sysop, and a link the
// user nobody put in an area towards a root directory is refused. The walk
// ends in the file's directory, held open: every later open, rename and
// flush is made in it, so a directory swapped for a link after the walk
// sends none of them elsewhere.
//
// Run as root, a file with other names (hard links) whose owner does not
// own its directory is refused too: whoever may write the directory but not
// the file linked it in, and its bytes are not theirs to see converted,
// shown or copied.
//
// On Windows the directories are held open against being renamed or
// removed, and a reparse point (a symbolic link or junction) is followed
// only where its owner is the user, the Administrators group or SYSTEM.

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/FileDescriptor.h"
#include "platform/Result.h"

namespace quill {

enum class FileKind { Missing, Regular, Directory, Other };

// A link the walk followed to reach the last part, and whose it is.
struct FollowedLink {
  std::filesystem::path Path;
  std::uint32_t Owner = 0;
};

class FilePlace {
 public:
  enum class Parents { MustExist, Create };  // made with mode 0700: what this program makes is the user's

  // Walks path (an empty one: the current directory) to its last part, and
  // follows a link there by the same rule. The Error's action is action; a
  // refused link is named by its own path (IsForeignLink).
  static Result<FilePlace> Find(const std::filesystem::path& path, const char* action,
                                Parents parents = Parents::MustExist);

  FilePlace(FilePlace&&) noexcept = default;
  FilePlace& operator=(FilePlace&&) noexcept = default;
  FilePlace(const FilePlace&) = delete;
  FilePlace& operator=(const FilePlace&) = delete;
  ~FilePlace() = default;

  // Another name in the same directory, walked from it as Find walks (a
  // link at that name is followed by the same rule).
  Result<FilePlace> Beside(const std::filesystem::path& name, const char* action) const;

  // The path as given: what messages about the file name.
  const std::filesystem::path& Path() const { return path_; }
  // Where the walk ended, absolute, every link on the way replaced by
  // where it leads: the file itself.
  const std::filesystem::path& Resolved() const { return resolved_; }
  // The file's directory, held open (POSIX; a handle that pins it on
  // Windows), and the file's name in it.
  const FileDescriptor& Directory() const { return directory_; }
  const std::filesystem::path& Name() const { return name_; }
  // What stood there when the walk ended, links followed.
  FileKind Kind() const { return kind_; }
  // Which file that was (device and inode; 0 and 0 when missing).
  std::uint64_t Device() const { return device_; }
  std::uint64_t Inode() const { return inode_; }
  // The links followed at the last part, in order: the file opened there
  // later must still be one their owners may send us to.
  const std::vector<FollowedLink>& Links() const { return links_; }

 private:
  FilePlace() = default;
  friend struct FilePlaceBuilder;  // each system's walk fills it in

  std::filesystem::path path_;
  std::filesystem::path resolved_;
  FileDescriptor directory_;
  std::filesystem::path name_;
  FileKind kind_ = FileKind::Missing;
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;
  std::vector<FollowedLink> links_;
};

// What stands at path, links followed by the walk's rule; the Error of a
// refused link, or of a path that cannot be walked (not "missing").
Result<FileKind> KindOf(const std::filesystem::path& path);

// Something stands at path, the last part not followed (a dangling link
// counts): false only for a name that is not there.
bool NameExists(const std::filesystem::path& path);

// A symbolic link (a reparse point on Windows) stands at path, the last
// part not followed.
bool IsSymbolicLink(const std::filesystem::path& path);

// Removes the file at path, its directory found as FilePlace finds it.
Status RemoveFile(const std::filesystem::path& path);

// The names in a directory (not "." and ".."), in no order.
Result<std::vector<std::filesystem::path>> NamesIn(const FilePlace& directory);

// The reason of a refused link: it names the link's owner.
std::error_code ForeignLinkError(std::uint32_t owner);
bool IsForeignLink(const std::error_code& code);
// A refusal of the walk's rules (a planted link, a foreign hard link), as
// against a file that is missing or cannot be read.
bool IsRefusal(const std::error_code& code);

}  // namespace quill

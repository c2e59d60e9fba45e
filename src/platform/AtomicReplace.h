#pragma once
// Replacing a file whole, the one way every file of the program is
// written: the new content goes to a hidden temporary file beside it, is
// synced, and is renamed over the old one, so the file holds either its
// old content or its new content at every moment, whatever stops the
// program. Until Commit the old file is untouched; a replacement that is
// dropped (a failure, unwinding) removes its temporary file.
//
// A run that was killed leaves its temporary file behind; the next
// replacement in the same directory removes such leftovers. Each
// temporary file is locked by its run from before its name can be seen to
// the end, and only one whose lock can be taken is removed, so a file a
// live run is still writing is never touched.

#include <filesystem>
#include <optional>
#include <utility>

#include "platform/FileDescriptor.h"
#include "platform/FileMode.h"
#include "platform/FilePlace.h"
#include "platform/Result.h"

namespace quill {

class AtomicReplace {
 public:
  enum class Existing { Required, Optional };

  // Where the target is a symbolic link, the file it points to is replaced
  // and the link stays (POSIX systems), but only a link that belongs to
  // this user or to the owner of that file is followed: one that another
  // user planted is refused (FileProblem::ForeignLink), checked on the file
  // as opened, so nothing can be swapped in between. The temporary file
  // gets the target's permission bits (a new file: 0666 less the umask).
  // Refused when the target is there but is no regular file, is not
  // writable for this user (a rename would get past its permission bits),
  // or has no write bit at all (root too: a read-only file is refused for
  // everyone, as on Windows, where a file held open against writers is
  // refused as well), and, with Existing::Required, when it is missing.
  static Result<AtomicReplace> Begin(const std::filesystem::path& target, Existing existing);
  // The same for the file a walk found, replaced in the directory it found.
  // With mode, the new file gets those permission bits and, where this
  // user may give them, that owner and group (none: this user's), instead
  // of the target's (POSIX).
  static Result<AtomicReplace> Begin(const FilePlace& target, Existing existing,
                                     const std::optional<FileMode>& mode = std::nullopt);

  // The moved-from replacement removes nothing.
  AtomicReplace(AtomicReplace&& other) noexcept
      : target_(std::move(other.target_)),
        temporary_(std::exchange(other.temporary_, {})),
        file_(std::move(other.file_)),
        directory_(std::move(other.directory_)),
        otherNames_(other.otherNames_),
        exchanged_(other.exchanged_) {}
  AtomicReplace& operator=(AtomicReplace&&) = delete;
  AtomicReplace(const AtomicReplace&) = delete;
  AtomicReplace& operator=(const AtomicReplace&) = delete;
  ~AtomicReplace();

  // A descriptor of the temporary file, open for writing; the caller
  // writes, syncs and closes it. The lock stays with this object.
  Result<FileDescriptor> OpenForWriting() const;
  const std::filesystem::path& TemporaryFile() const { return temporary_; }
  const std::filesystem::path& Target() const { return target_; }
  // The target has other names too (hard links): they keep the old
  // content, as the replacement is given this name only.
  bool TargetHasOtherNames() const { return otherNames_; }

  // Renames the temporary file (written and synced) over the target and
  // syncs the directory.
  Status Commit();

  // Instead of Commit: swaps the temporary file (written and synced) and
  // the target in one step, so the target's name stands for the new file
  // and the temporary name for the old one, which stays readable there
  // until the replacement ends (or KeepOld names it). False, with nothing
  // changed, where the system or the file system cannot swap two names:
  // Commit then. The directory is synced. A second Exchange swaps back.
  Result<bool> Exchange();
  bool Exchanged() const { return exchanged_; }
  // The file at the target's name, open for appending, no link followed.
  Result<FileDescriptor> OpenTargetForAppending() const;
  // The new file's descriptor, which holds the lock.
  const FileDescriptor& File() const { return file_; }
  // After Commit or Exchange: the new file, open for reading, for a copy
  // to be made of it (POSIX: its own open file, never its name again;
  // Windows, which renames only a file nobody holds open: its name).
  Result<FileDescriptor> OpenReplaced() const;
  // After Exchange: removes the old file's temporary name at once, rather
  // than when the replacement ends.
  void RemoveOld();
  // After Exchange: the old file under a name of its own beside the target
  // (name: the last part), kept when the replacement ends.
  Status KeepOld(const std::filesystem::path& name);
  // After Exchange: the new file, open for appending (as every writer that
  // opens it by name with O_APPEND), and no link followed.
  Result<FileDescriptor> OpenForAppending() const;
  // After Exchange: the file the temporary name stands for now (the old
  // list, unless another one was renamed over the target before the swap).
  Result<FileDescriptor> OpenOld() const;

 private:
  AtomicReplace(std::filesystem::path target, std::filesystem::path temporary, FileDescriptor file)
      : target_(std::move(target)), temporary_(std::move(temporary)), file_(std::move(file)) {}

  std::filesystem::path target_;     // the file itself, links resolved, absolute
  std::filesystem::path temporary_;  // empty once renamed or removed
  FileDescriptor file_;              // holds the lock
  FileDescriptor directory_;         // the target's directory, every name resolved in it (POSIX)
  bool otherNames_ = false;
  bool exchanged_ = false;  // the temporary name stands for the old file
};

}  // namespace quill

#pragma once
// Replacing a file whole: the new content goes to a temporary file beside
// it, is synced, and is renamed over the old one, so the file holds either
// its old content or its new content at every moment, whatever stops the
// program. Until Commit the old file is untouched; a replacement that is
// dropped (a failure, unwinding) removes its temporary file.

#include <filesystem>

#include "convert/FileDescriptor.h"

namespace quill {

class AtomicReplace {
 public:
  // Refuses (throws FileError) when the target is not writable for this
  // user: a rename would get past its permission bits, so they are checked
  // here. Where the target is a symbolic link, the file it points to is
  // replaced and the link stays. The temporary file gets the target's
  // permission bits.
  explicit AtomicReplace(const std::filesystem::path& target);
  AtomicReplace(const AtomicReplace&) = delete;
  AtomicReplace& operator=(const AtomicReplace&) = delete;
  ~AtomicReplace();

  // The temporary file, open for writing; taken once.
  FileDescriptor TakeFile();
  const std::filesystem::path& TemporaryFile() const { return temporary_; }
  const std::filesystem::path& Target() const { return target_; }

  // Renames the temporary file (already written, synced and closed by the
  // caller) over the target and syncs the directory. Throws FileError.
  void Commit();

 private:
  std::filesystem::path target_;     // the file itself, links resolved
  std::filesystem::path temporary_;  // empty once renamed or removed
  FileDescriptor file_;
};

}  // namespace quill

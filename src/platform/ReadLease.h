#pragma once
// Whether anyone has a file open for writing, as far as the system can
// tell: Linux grants a read lease on a file only where nobody has it open
// for writing, and while it is held nobody can open it so without the
// holder letting go first. Where leases are not to be had (another system,
// a file system without them, a file that is not the user's), the answer
// is that nothing is known.

#include "platform/FileDescriptor.h"

namespace quill {

class ReadLease {
 public:
  enum class Finding { NoWriter, Writers, Unknown };

  // file: open for reading only (a lease is refused on a file opened for writing).
  explicit ReadLease(const FileDescriptor& file);
  ReadLease(const ReadLease&) = delete;
  ReadLease& operator=(const ReadLease&) = delete;
  ~ReadLease();

  Finding Found() const { return finding_; }

 private:
  const FileDescriptor& file_;
  Finding finding_ = Finding::Unknown;
};

}  // namespace quill

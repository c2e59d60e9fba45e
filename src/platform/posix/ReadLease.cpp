/*
 * Holds a read lease on a file while the object lives; the kernel grants one only when nobody has
 * the file open for writing.
 */
#include "platform/ReadLease.h"

#include <fcntl.h>

#include <cerrno>

namespace quill {

ReadLease::ReadLease(const FileDescriptor& file) : file_(file) {
#ifdef F_SETLEASE
  if (::fcntl(file_.Get(), F_SETLEASE, F_RDLCK) == 0) {
    finding_ = Finding::NoWriter;
  } else if (errno == EAGAIN) {
    finding_ = Finding::Writers;
  }
#endif
}

ReadLease::~ReadLease() {
#ifdef F_SETLEASE
  if (finding_ == Finding::NoWriter) ::fcntl(file_.Get(), F_SETLEASE, F_UNLCK);
#endif
}

}  // namespace quill

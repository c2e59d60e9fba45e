#include "platform/NonBlockingPipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace quill {

namespace {

#ifndef QUILL_HAVE_PIPE2
bool AddFlags(int fd) {
  const int status = ::fcntl(fd, F_GETFL);
  const int descriptor = ::fcntl(fd, F_GETFD);
  return status >= 0 && descriptor >= 0 && ::fcntl(fd, F_SETFL, status | O_NONBLOCK) == 0 &&
         ::fcntl(fd, F_SETFD, descriptor | FD_CLOEXEC) == 0;
}
#endif

}  // namespace

bool OpenNonBlockingPipe(int (&ends)[2]) {
#ifdef QUILL_HAVE_PIPE2
  return ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0;
#else
  // Without pipe2 the flags come one call later; the program starts no
  // other process meanwhile, so nothing can inherit the ends in between.
  if (::pipe(ends) != 0) return false;
  if (AddFlags(ends[0]) && AddFlags(ends[1])) return true;
  const int error = errno;
  ::close(ends[0]);
  ::close(ends[1]);
  errno = error;
  return false;
#endif
}

}  // namespace quill

#include "platform/NonBlockingPipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace quill {

namespace {

constexpr const char* CreateAction = "cannot create the signal pipe";

#ifndef QUILL_HAVE_PIPE2
bool AddFlags(int fd) {
  const int status = ::fcntl(fd, F_GETFL);
  const int descriptor = ::fcntl(fd, F_GETFD);
  return status >= 0 && descriptor >= 0 && ::fcntl(fd, F_SETFL, status | O_NONBLOCK) == 0 &&
         ::fcntl(fd, F_SETFD, descriptor | FD_CLOEXEC) == 0;
}
#endif

}  // namespace

Result<PipeEnds> OpenNonBlockingPipe() {
  int ends[2] = {-1, -1};
#ifdef QUILL_HAVE_PIPE2
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return Error{CreateAction, {}, LastSystemError()};
#else
  // Without pipe2 the flags come one call later; the program starts no
  // other process meanwhile, so nothing can inherit the ends in between.
  if (::pipe(ends) != 0) return Error{CreateAction, {}, LastSystemError()};
  if (!AddFlags(ends[0]) || !AddFlags(ends[1])) {
    const Error failure{CreateAction, {}, LastSystemError()};
    ::close(ends[0]);
    ::close(ends[1]);
    return failure;
  }
#endif
  return PipeEnds{ends[0], ends[1]};
}

}  // namespace quill

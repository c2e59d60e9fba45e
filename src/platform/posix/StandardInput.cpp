/*
 * Duplicates standard input into a close-on-exec descriptor for the caller; closing the copy
 * leaves descriptor 0 open.
 */
#include "platform/StandardInput.h"

#include <fcntl.h>
#include <unistd.h>

namespace quill {

Result<FileDescriptor> StandardInputCopy() {
  FileDescriptor input(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0));
  if (!input.IsOpen()) return Error{ErrorAction::Read, StandardInputName, LastSystemError()};
  return input;
}

}  // namespace quill

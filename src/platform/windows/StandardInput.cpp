/*
 * Duplicates the standard input handle with the same access, not inheritable by child processes,
 * so that the result is separate from the process's own handle.
 */
#include "platform/StandardInput.h"

#include <windows.h>

namespace quill {

Result<FileDescriptor> StandardInputCopy() {
  const HANDLE process = ::GetCurrentProcess();
  HANDLE input = nullptr;
  if (!::DuplicateHandle(process, ::GetStdHandle(STD_INPUT_HANDLE), process, &input, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
    return Error{ErrorAction::Read, StandardInputName, LastSystemError()};
  }
  return FileDescriptor(input);
}

}  // namespace quill

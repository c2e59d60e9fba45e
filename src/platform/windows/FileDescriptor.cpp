/*
 * Closes and flushes native file handles; an empty error code means success, otherwise it carries
 * the system's reason.
 */
#include "platform/FileDescriptor.h"

#include <windows.h>

#include "platform/Error.h"

namespace quill {

std::error_code CloseNativeFile(NativeFile file) {
  if (::CloseHandle(file)) return {};
  return LastSystemError();
}

std::error_code FileDescriptor::Sync() const {
  if (::FlushFileBuffers(file_)) return {};
  return LastSystemError();
}

}  // namespace quill

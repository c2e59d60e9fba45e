/*
 * Starts writing a byte range of a file to disk on Linux, as a hint whose failure is ignored;
 * elsewhere it does nothing.
 */
#include "platform/WriteBack.h"

#include <fcntl.h>

namespace quill {

void StartWriteBack(const FileDescriptor& file, std::int64_t offset, std::int64_t length) {
#if defined(__linux__)
  static_cast<void>(
      ::sync_file_range(file.Get(), static_cast<off_t>(offset), static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE));
#else
  (void)file, (void)offset, (void)length;
#endif
}

}  // namespace quill

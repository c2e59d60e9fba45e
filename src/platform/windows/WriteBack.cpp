#include "platform/WriteBack.h"

namespace quill {

// Windows has no call that starts the write-back of a range without
// waiting for it: the final FlushFileBuffers does it all.
void StartWriteBack(const FileDescriptor&, std::int64_t, std::int64_t) {}

}  // namespace quill

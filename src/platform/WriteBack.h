#pragma once
// Asking the system to start writing a file's new bytes to the disk now,
// without waiting for them: a long write that ends in a flush then finds
// most of its bytes on the disk already, and the flush is short.

#include <cstdint>

#include "platform/FileDescriptor.h"

namespace quill {

// Starts the write-back of bytes [offset, offset + length) of the open
// file. Only a hint: where the system has no such call it does nothing,
// and a failure is not reported (the flush that follows reports its own).
void StartWriteBack(const FileDescriptor& file, std::int64_t offset, std::int64_t length);

}  // namespace quill

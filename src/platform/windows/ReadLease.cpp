#include "platform/ReadLease.h"

namespace quill {

// Windows keeps a writer out with its sharing modes instead, and the list
// is replaced only where none holds it (ReplaceFileW).
ReadLease::ReadLease(const FileDescriptor& file) : file_(file) {}

ReadLease::~ReadLease() = default;

}  // namespace quill

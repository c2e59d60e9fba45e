#pragma once
// An open file and the path it was opened by, kept together: the path is
// what the Error of a failed read or write of the file names.

#include <filesystem>

#include "platform/FileDescriptor.h"

namespace quill {

struct NamedFile {
  FileDescriptor Descriptor;
  std::filesystem::path Path;
};

}  // namespace quill

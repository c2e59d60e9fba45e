#include "platform/FileCreation.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace quill {

namespace {
constexpr const char* CreateAction = "Cannot create";

Result<FileDescriptor> Open(const std::filesystem::path& path, int flags) {
  FileDescriptor file(::open(path.c_str(), flags | O_CREAT | O_CLOEXEC, 0644));
  if (!file.IsOpen()) return Error{CreateAction, path, LastSystemError()};
  return file;
}
}  // namespace

Result<FileDescriptor> CreateEmptied(const std::filesystem::path& path) { return Open(path, O_WRONLY | O_TRUNC); }

Result<FileDescriptor> OpenOrCreate(const std::filesystem::path& path) { return Open(path, O_RDWR); }

bool StillNamedBy(const FileDescriptor& file, const std::filesystem::path& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(file.Get(), &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

}  // namespace quill

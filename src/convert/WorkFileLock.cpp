#include "convert/WorkFileLock.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "platform/FileLock.h"

namespace quill {

namespace {
constexpr std::chrono::milliseconds PollInterval{20};

// The locked file is still the one the path names: a run that removed or
// replaced it meanwhile would leave us holding a lock nobody else sees.
bool StillNamedBy(int descriptor, const std::filesystem::path& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(descriptor, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}
}  // namespace

Result<WorkFileLock> WorkFileLock::Take(TextConsole& console, const std::filesystem::path& workFile) {
  for (;;) {
    FileDescriptor file(::open(workFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!file.IsOpen()) return Error{"Cannot create", workFile, LastSystemError()};
    for (;;) {
      const Result<bool> locked = LockExclusive(file, workFile, LockWait::DoNotBlock);
      if (!locked) return locked.Failure();
      if (locked.Value()) break;
      console.CheckInterrupt();
      std::this_thread::sleep_for(PollInterval);
    }
    if (StillNamedBy(file.Get(), workFile)) return WorkFileLock(std::move(file));
  }
}

}  // namespace quill

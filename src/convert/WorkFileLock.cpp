#include "convert/WorkFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "convert/FileError.h"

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

WorkFileLock::WorkFileLock(TextConsole& console, const std::filesystem::path& workFile) {
  for (;;) {
    file_ = FileDescriptor(::open(workFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!file_.IsOpen()) throw FileError{"Cannot create", workFile, errno};
    while (::flock(file_.Get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) throw FileError{"Cannot lock", workFile, errno};
      console.CheckInterrupt();
      std::this_thread::sleep_for(PollInterval);
    }
    if (StillNamedBy(file_.Get(), workFile)) return;
  }
}

}  // namespace quill

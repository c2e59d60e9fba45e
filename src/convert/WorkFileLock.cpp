#include "convert/WorkFileLock.h"

#include <chrono>
#include <thread>

#include "platform/FileCreation.h"
#include "platform/FileLock.h"

namespace quill {

namespace {
constexpr std::chrono::milliseconds PollInterval{20};
}  // namespace

Result<WorkFileLock> WorkFileLock::Take(TextConsole& console, const std::filesystem::path& workFile) {
  for (;;) {
    Result<FileDescriptor> file = OpenOrCreate(workFile);
    if (!file) return file.Failure();
    for (;;) {
      const Result<bool> locked = LockExclusive(file.Value(), workFile, LockWait::DoNotBlock);
      if (!locked) return locked.Failure();
      if (locked.Value()) break;
      console.CheckInterrupt();
      std::this_thread::sleep_for(PollInterval);
    }
    // A run that removed or replaced the file meanwhile would leave us
    // holding a lock nobody else sees.
    if (StillNamedBy(file.Value(), workFile)) return WorkFileLock(std::move(file).Value());
  }
}

}  // namespace quill

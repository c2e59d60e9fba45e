/*
 * Waits for an exclusive lock on a list or on the working file and hands back the open file that
 * carries it. OnList and OnWorkFile differ in their notice and in how they open the file; both
 * leave the waiting to Take, which tries without blocking and sleeps between tries. A wait that
 * reaches its limit comes back as an Error with HeldTooLong as its reason.
 */
#include "convert/RunLock.h"

#include <functional>
#include <utility>

#include "platform/FileCreation.h"
#include "platform/FileLock.h"
#include "platform/MonotonicTime.h"
#include "platform/RegularFile.h"
#include "platform/Utf8Path.h"

namespace quill {

namespace {

constexpr std::chrono::milliseconds PollInterval{20};
constexpr std::chrono::seconds NoticeAfter{1};

class LockCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "quill lock"; }
  std::string message(int) const override { return "another run held it for the whole wait"; }
};

std::string Seconds(std::chrono::milliseconds limit) {
  // Rounds up to whole seconds: 1500 ms plus 999 is 2499, so 2, while 600000 ms stays 600.
  return std::to_string(
      std::chrono::duration_cast<std::chrono::seconds>(limit + std::chrono::milliseconds(999)).count());
}

// Opens the file, takes its lock, and makes sure the file locked is still
// the one the name stands for: a run that replaced the list (or removed
// the working file) meanwhile would leave us holding a lock nobody else
// sees.
Result<NamedFile> Take(const std::function<Result<FileDescriptor>()>& open, const std::filesystem::path& path,
                       const std::string& notice, LockWaiter& waiter, std::chrono::milliseconds limit) {
  // Set once outside both loops, as noticed is, so opening the file again neither restarts the
  // limit nor repeats the notice.
  const std::chrono::nanoseconds start = MonotonicNow();
  bool noticed = false;
  for (;;) {
    Result<FileDescriptor> file = open();
    if (!file) return file.Failure();
    for (;;) {
      const Result<bool> locked = LockExclusive(file.Value(), path, LockWait::DoNotBlock);
      if (!locked) return locked.Failure();
      if (locked.Value()) break;
      waiter.CheckInterrupt();
      const std::chrono::nanoseconds waited = MonotonicNow() - start;
      // Tested only after a failed try, so even a limit of zero gets one attempt at the lock.
      if (waited >= limit) return Error{ErrorAction::Lock, path, HeldTooLong()};
      if (!noticed && waited >= NoticeAfter) {
        noticed = true;
        waiter.StillWaiting(notice);
      }
      SleepFor(PollInterval);
    }
    // Otherwise file goes out of scope, its lock with it, and the next round opens the path
    // afresh.
    if (StillNamedBy(file.Value(), path)) return NamedFile{std::move(file).Value(), path};
  }
}

}  // namespace

std::error_code HeldTooLong() {
  static const LockCategory category;
  // The value must not be 0, which an error_code reads as success; the category is static because
  // the error_code keeps a pointer to it.
  return {1, category};
}

Result<RunLock> RunLock::OnList(const std::filesystem::path& list, LockWaiter& waiter,
                                std::chrono::milliseconds limit) {
  const std::string notice =
      "Another run is converting " + PathToUtf8(list) + ": waiting for it (at most " + Seconds(limit) + " s)";
  Result<NamedFile> file = Take([&list] { return OpenRegularFile(list); }, list, notice, waiter, limit);
  if (!file) return file.Failure();
  return RunLock(std::move(file).Value());
}

Result<RunLock> RunLock::OnWorkFile(const std::filesystem::path& workFile, LockWaiter& waiter,
                                    std::chrono::milliseconds limit) {
  const std::string notice = "Another run is writing the work file " + PathToUtf8(workFile) +
                             ": waiting for it (at most " + Seconds(limit) + " s)";
  Result<NamedFile> file = Take([&workFile] { return OpenOrCreate(workFile); }, workFile, notice, waiter, limit);
  if (!file) return file.Failure();
  return RunLock(std::move(file).Value());
}

}  // namespace quill

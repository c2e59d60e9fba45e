#pragma once
// The locks that keep runs at the same time (two nodes' nightly events, a
// board's areas converted side by side) from spoiling each other's work:
//
// - the list's own, held for the whole run over it, so runs over the same
//   area take turns and each converts what the one before it wrote;
// - the working file's, held only while it is made a copy of a new list
//   (after that list is in place), so it always takes one run's result
//   whole, and runs over other areas never wait for each other's passes.
//
// Waiting polls, so that Ctrl-Break and signals still end the program;
// after a second the run says whom it waits for, and the wait has an end.

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/FilePlace.h"
#include "platform/NamedFile.h"
#include "platform/Result.h"

namespace quill {

// What a waiting run does besides waiting.
class LockWaiter {
 public:
  virtual ~LockWaiter() = default;
  // Looked at between tries: may end the program (Ctrl-Break).
  virtual void CheckInterrupt() = 0;
  // Once, after the first second of waiting: the line that says so (UTF-8).
  virtual void StillWaiting(std::string_view notice) = 0;
};

// The reason of a wait that reached its end with the lock still held.
std::error_code HeldTooLong();

class RunLock {
 public:
  // The list, opened for reading (the run reads it through File()) and
  // locked: waits while another run holds it, at most limit. File() is
  // named by the place's path, and is the file its name stands for in the
  // directory the place found.
  static Result<RunLock> OnList(const FilePlace& list, LockWaiter& waiter, std::chrono::milliseconds limit);
  static Result<RunLock> OnList(const std::filesystem::path& list, LockWaiter& waiter, std::chrono::milliseconds limit);
  // The working file, created when missing (its directory must exist) and
  // opened for writing, as it is: waits as OnList does.
  static Result<RunLock> OnWorkFile(const std::filesystem::path& workFile, LockWaiter& waiter,
                                    std::chrono::milliseconds limit);

  const NamedFile& File() const { return file_; }

 private:
  explicit RunLock(NamedFile file) : file_(std::move(file)) {}

  NamedFile file_;  // the lock goes with it
};

}  // namespace quill

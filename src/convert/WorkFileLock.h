#pragma once
// Runs at the same time (two nodes' nightly events) share the one working
// file, so a run holds an exclusive lock on it from its first pass to its
// end; a second run waits for the first. Waiting polls, so that Ctrl-Break
// and signals still end the program while it waits.

#include <filesystem>

#include "platform/FileDescriptor.h"
#include "platform/Result.h"
#include "screen/TextConsole.h"

namespace quill {

class WorkFileLock {
 public:
  // Creates the working file when it is missing (its directory must
  // exist) and waits until the lock is held.
  static Result<WorkFileLock> Take(TextConsole& console, const std::filesystem::path& workFile);

 private:
  explicit WorkFileLock(FileDescriptor file) : file_(std::move(file)) {}

  FileDescriptor file_;  // the lock goes with it
};

}  // namespace quill

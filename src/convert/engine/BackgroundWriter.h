#pragma once
// A thread of its own that writes one block at a time to a file, so that
// the caller converts the next block while the system takes the last one.

#include <condition_variable>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

#include "platform/FileDescriptor.h"

namespace quill {

class BackgroundWriter {
 public:
  explicit BackgroundWriter(NativeFile file);
  ~BackgroundWriter();  // waits for the block in hand
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Starts writing bytes, which must stay as they are until Wait returns.
  // Only when no block is in hand.
  void Start(std::string_view bytes);
  // Until the block in hand (if any) is written: its failure, if any.
  std::error_code Wait();

 private:
  void Work();

  const NativeFile file_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string_view block_;
  bool busy_ = false;
  bool stopping_ = false;
  std::error_code failure_;
  std::thread thread_;  // last: it starts once everything it uses is there
};

}  // namespace quill

#pragma once
// A clock for tests: records every pause and retrace and returns at once.

#include <chrono>
#include <vector>

#include "screen/Clock.h"

namespace quill {

// Records every pause and retrace and advances its own time instead of waiting.
class VirtualClock final : public Clock {
 public:
  void Pause(std::chrono::milliseconds duration) override;
  void WaitRetrace() override;

  const std::vector<std::chrono::milliseconds>& Pauses() const { return pauses_; }
  int Retraces() const { return retraces_; }
  std::chrono::nanoseconds Elapsed() const { return elapsed_; }

 private:
  std::vector<std::chrono::milliseconds> pauses_;
  int retraces_ = 0;
  std::chrono::nanoseconds elapsed_{0};
};

}  // namespace quill

#pragma once
// A clock for tests: records every pause and retrace and returns at once.

#include <chrono>
#include <vector>

#include "screen/Clock.h"

namespace quill {

// Records every wait and moves its own time to the deadline instead of
// waiting; Advance stands for time that passes meanwhile (slow drawing).
class VirtualClock final : public Clock {
 public:
  std::chrono::nanoseconds Now() override { return elapsed_; }
  void PauseUntil(std::chrono::nanoseconds end) override;
  void RetraceAt(std::chrono::nanoseconds start) override;
  void Advance(std::chrono::nanoseconds duration) { elapsed_ += duration; }

  // How long each pause waited: the pause itself where no time passed
  // between them.
  const std::vector<std::chrono::milliseconds>& Pauses() const { return pauses_; }
  int Retraces() const { return retraces_; }
  std::chrono::nanoseconds Elapsed() const { return elapsed_; }

 private:
  std::vector<std::chrono::milliseconds> pauses_;
  int retraces_ = 0;
  std::chrono::nanoseconds elapsed_{0};
};

}  // namespace quill

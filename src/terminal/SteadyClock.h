#pragma once
// The real monotonic clock that paces a screen shown on a terminal.

#include "screen/Clock.h"

namespace quill {

class SteadyClock final : public Clock {
 public:
  std::chrono::nanoseconds Now() override;
  void PauseUntil(std::chrono::nanoseconds end) override;
  void RetraceAt(std::chrono::nanoseconds start) override;
};

}  // namespace quill

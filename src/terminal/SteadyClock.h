#pragma once
// The real monotonic clock that paces a screen shown on a terminal.

#include "screen/Clock.h"

namespace quill {

class SteadyClock final : public Clock {
 public:
  void Pause(std::chrono::milliseconds duration) override;
  void WaitRetrace() override;
};

}  // namespace quill

#include "terminal/SteadyClock.h"

#include <thread>

namespace quill {

void SteadyClock::Pause(std::chrono::milliseconds duration) {
  if (duration.count() > 0) std::this_thread::sleep_for(duration);
}

void SteadyClock::WaitRetrace() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  const auto intoFrame = now % FramePeriod;
  std::this_thread::sleep_for(FramePeriod - intoFrame);
}

}  // namespace quill

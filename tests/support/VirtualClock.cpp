#include "support/VirtualClock.h"

namespace quill {

void VirtualClock::Pause(std::chrono::milliseconds duration) {
  pauses_.push_back(duration);
  elapsed_ += duration;
}

void VirtualClock::WaitRetrace() {
  ++retraces_;
  elapsed_ += FramePeriod - elapsed_ % FramePeriod;
}

}  // namespace quill

/*
 * Both waits move time only forward: a pause whose deadline has passed is recorded as 0 ms, and
 * elapsed_ keeps the nanoseconds that the recorded milliseconds drop.
 */
#include "support/VirtualClock.h"

#include <algorithm>

namespace quill {

void VirtualClock::PauseUntil(std::chrono::nanoseconds end) {
  const std::chrono::nanoseconds waited = std::max(end - elapsed_, std::chrono::nanoseconds{0});
  pauses_.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(waited));
  elapsed_ += waited;
}

void VirtualClock::RetraceAt(std::chrono::nanoseconds start) {
  ++retraces_;
  elapsed_ = std::max(elapsed_, start);
}

}  // namespace quill

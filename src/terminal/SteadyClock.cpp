/*
 * Both waits turn a moment into a span from now, so the moment must be on MonotonicNow's scale.
 */
#include "terminal/SteadyClock.h"

#include "platform/MonotonicTime.h"

namespace quill {

std::chrono::nanoseconds SteadyClock::Now() { return MonotonicNow(); }

void SteadyClock::PauseUntil(std::chrono::nanoseconds end) { SleepFor(end - MonotonicNow()); }

void SteadyClock::RetraceAt(std::chrono::nanoseconds start) { SleepFor(start - MonotonicNow()); }

}  // namespace quill

#pragma once
// Time as the screens see it: a clock to read and deadlines to wait for,
// the end of a pause or the start of a vertical retrace. The terminal
// paces with the real clock; tests use a virtual one.

#include <chrono>

namespace quill {

class Clock {
 public:
  // The emulated display refreshes 70 times a second, as VGA text mode does.
  static constexpr std::chrono::nanoseconds FramePeriod{1'000'000'000 / 70};

  virtual ~Clock() = default;
  // Time since a fixed point of this clock; it never goes back.
  virtual std::chrono::nanoseconds Now() = 0;
  // Return once Now() has reached the deadline (at once when it has): the
  // end of a pause, the start of a retrace.
  virtual void PauseUntil(std::chrono::nanoseconds end) = 0;
  virtual void RetraceAt(std::chrono::nanoseconds start) = 0;
};

// For runs without a display: nothing is paced.
class UnpacedClock final : public Clock {
 public:
  std::chrono::nanoseconds Now() override { return {}; }
  void PauseUntil(std::chrono::nanoseconds) override {}
  void RetraceAt(std::chrono::nanoseconds) override {}
};

}  // namespace quill

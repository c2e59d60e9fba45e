#pragma once
// Time as the screens see it: millisecond pauses and the display's vertical
// retrace. The terminal paces with the real clock; tests use a virtual one.

#include <chrono>

namespace quill {

class Clock {
 public:
  // The emulated display refreshes 70 times a second, as VGA text mode does.
  static constexpr std::chrono::nanoseconds FramePeriod{1'000'000'000 / 70};

  virtual ~Clock() = default;
  virtual void Pause(std::chrono::milliseconds duration) = 0;
  // Returns at the start of the next vertical retrace; never waits longer
  // than one frame.
  virtual void WaitRetrace() = 0;
};

// For runs without a display: nothing is paced.
class UnpacedClock final : public Clock {
 public:
  void Pause(std::chrono::milliseconds) override {}
  void WaitRetrace() override {}
};

}  // namespace quill

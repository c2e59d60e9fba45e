#pragma once
// Time as the screens see it: millisecond pauses and the display's vertical
// retrace. Tests use the virtual clock, which records and returns at once.

#include <chrono>
#include <vector>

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

// The real monotonic clock.
class SteadyClock final : public Clock {
 public:
  void Pause(std::chrono::milliseconds duration) override;
  void WaitRetrace() override;
};

// For runs without a display: nothing is paced.
class UnpacedClock final : public Clock {
 public:
  void Pause(std::chrono::milliseconds) override {}
  void WaitRetrace() override {}
};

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

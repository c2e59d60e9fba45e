#pragma once
// The deadlines of paced steps (the About screen's pauses, the fade's
// retraces). Each step ends at its own deadline, the start of the count
// plus every step so far, so the time spent drawing between steps does not
// add up wherever drawing is slow. A step asked for more than one step
// late (after a stall: Ctrl-S, a slow link, a wait for a key) starts a new
// count from now instead of rushing to catch up.

#include <chrono>
#include <optional>

namespace quill {

class PacedSteps {
 public:
  // A new count starts on a multiple of grid (the display's frames for
  // the retraces; by default anywhere).
  explicit PacedSteps(std::chrono::nanoseconds grid = std::chrono::nanoseconds{1}) : grid_(grid) {}

  // The deadline of a step of this length asked for at now.
  std::chrono::nanoseconds Next(std::chrono::nanoseconds now, std::chrono::nanoseconds step);

 private:
  std::chrono::nanoseconds grid_;
  std::optional<std::chrono::nanoseconds> deadline_;  // of the last step
};

}  // namespace quill

/*
 * Keeps one running deadline, moves it on by each step and restarts it after a stall.
 */
#include "screen/PacedSteps.h"

namespace quill {

std::chrono::nanoseconds PacedSteps::Next(std::chrono::nanoseconds now, std::chrono::nanoseconds step) {
  // With a grid of 10, a count begun at 47 starts from 40.
  if (!deadline_ || now - *deadline_ > step) deadline_ = now - now % grid_;
  *deadline_ += step;
  return *deadline_;
}

}  // namespace quill

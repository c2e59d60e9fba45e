/*
 * Checks the mapping between stop signals and StopRequest values in both directions; Break is the
 * request that gives 0 instead of its signal.
 */
#include "terminal/StopSignals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace quill {
namespace {

TEST(StopSignalsTest, EachRequestHasItsSignalBothWays) {
  struct Case {
    int Signal;
    StopRequest Stop;
  };
  const Case cases[] = {
      {SIGINT, StopRequest::Break},
      {SIGHUP, StopRequest::HangUp},
      {SIGTERM, StopRequest::Terminate},
      {SIGQUIT, StopRequest::Quit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Signal);
    EXPECT_EQ(StopRequestOfSignal(c.Signal), c.Stop);
    // Ctrl-Break ends with exit code 255, not by its signal.
    EXPECT_EQ(SignalOfStopRequest(c.Stop), c.Stop == StopRequest::Break ? 0 : c.Signal);
  }
  // 0 is no signal and gives None, while SIGUSR1, which has no row above, is taken as Terminate.
  EXPECT_EQ(StopRequestOfSignal(0), StopRequest::None);
  EXPECT_EQ(SignalOfStopRequest(StopRequest::None), 0);
  EXPECT_EQ(StopRequestOfSignal(SIGUSR1), StopRequest::Terminate);
}

}  // namespace
}  // namespace quill

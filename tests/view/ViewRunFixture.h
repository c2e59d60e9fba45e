#pragma once
// A viewer run over files in a scratch directory, on a scripted front end,
// its output and its messages kept: shared by the viewer's run tests.

#include <gtest/gtest.h>

#include <sstream>

#include "config/ConfigRecord.h"
#include "screen/Clock.h"
#include "screen/TextConsole.h"
#include "support/HeadlessFrontend.h"
#include "support/ScratchDirectory.h"
#include "view/ViewRun.h"

namespace quill::test_support {

class ViewRunFixture : public testing::Test {
 protected:
  // request's list directory is the scratch directory.
  int View(ViewRequest request) {
    request.ListDirectory = scratch.Path();
    return RunView(console, config, request, out, err);
  }

  ScratchDirectory scratch;
  HeadlessFrontend frontend;
  UnpacedClock clock;
  TextConsole console{frontend, clock};
  ConfigRecord config{};
  std::ostringstream out;
  std::ostringstream err;
};

}  // namespace quill::test_support

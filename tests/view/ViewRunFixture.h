#pragma once
// A viewer run over files in a scratch directory, on a scripted front end,
// its output and its messages kept: shared by the viewer's run tests.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "config/ConfigRecord.h"
#include "screen/Clock.h"
#include "screen/TextConsole.h"
#include "support/HeadlessFrontend.h"
#include "support/MemoryOutput.h"
#include "support/ScratchDirectory.h"
#include "view/ViewRun.h"

namespace quill::test_support {

// The rules of a view request: PCBoard codes as colours, or not.
inline const RuleSet PcbRules{.Pass = ListPass::MarkAndColours};
inline const RuleSet PlainRules{};

class ViewRunFixture : public testing::Test {
 protected:
  // request's list directory is the scratch directory. The lines said
  // while it went on, then those of its outcome, go to said.
  int View(ViewRequest request) {
    request.ListDirectory = scratch.Path();
    const ModeNotice notice = [this](std::string_view line) { said += std::string(line) + '\n'; };
    const ModeOutcome outcome = RunView(console, config, request, out, notice);
    for (const std::string& line : outcome.Lines) said += line + '\n';
    return outcome.ExitCode;
  }

  ScratchDirectory scratch;
  HeadlessFrontend frontend;
  UnpacedClock clock;
  TextConsole console{frontend, clock};
  ConfigRecord config{};
  MemoryOutput out;
  std::string said;
};

}  // namespace quill::test_support

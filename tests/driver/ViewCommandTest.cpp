#include "driver/ViewCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/Dispatch.h"

namespace quill {
namespace {

TEST(ViewCommandTest, WordsOfTheViewer) {
  struct Case {
    std::vector<std::string> Arguments;
    bool Pcb, Preview;
    std::string File;     // empty: the FILES.BBS here
    std::string Problem;  // its start; empty: none
  };
  const Case cases[] = {
      {{"view"}, false, false, "", ""},
      {{"/v"}, false, false, "", ""},
      {{"", " ", "view"}, false, false, "", ""},
      {{"view", "pcb"}, true, false, "", ""},
      {{"view", "pcb", "--preview"}, true, true, "", ""},
      {{"view", "--preview", "pcb", "LIST.BBS"}, true, true, "LIST.BBS", ""},
      {{"view", "--preview"}, false, true, "", ""},
      {{"/v", "my list.bbs", "--preview"}, false, true, "my list.bbs", ""},
      {{"view", "./pcb"}, false, false, "./pcb", ""},
      {{"view", "LIST", "pcb"}, false, false, "LIST", "one file at a time"},
      {{"view", "a", "b"}, false, false, "a", "one file at a time"},
      {{"--preview", "view", "pcb"}, true, true, "", ""},
      {{"-q", "view", "-q", "LIST"}, false, false, "LIST", ""},
      {{"view", "--", "-x.bbs"}, false, false, "-x.bbs", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.Arguments));
    const ViewCommand command = ParseViewCommand(c.Arguments);
    EXPECT_EQ(command.Problem.substr(0, c.Problem.size()), c.Problem);
    EXPECT_EQ(command.Problem.empty(), c.Problem.empty()) << command.Problem;
    if (!c.Problem.empty()) continue;
    EXPECT_EQ(command.Request.PcbMode, c.Pcb);
    EXPECT_EQ(command.Request.Preview, c.Preview);
    EXPECT_EQ(command.Request.File.value_or("").string(), c.File);
  }
}

TEST(ViewCommandTest, ViewAndSlashVAreModesOfTheirOwnAndCaseMatters) {
  const ProgramOptions none;
  EXPECT_EQ(ChooseMode("view", none), Mode::View);
  EXPECT_EQ(ChooseMode("/v", none), Mode::View);
  EXPECT_EQ(ChooseMode("View", none), Mode::Conversion);
  EXPECT_EQ(ChooseMode("/V", none), Mode::Conversion);
  EXPECT_EQ(ChooseMode("viewer", none), Mode::Conversion);
}

TEST(ViewCommandTest, PreviewBelongsToTheViewerAndUnknownOptionsStartNothing) {
  EXPECT_EQ(ChooseMode("view", ReadOptions({"--preview"})), Mode::View);
  EXPECT_EQ(ChooseMode("", ReadOptions({"--preview"})), Mode::BadOption);
  EXPECT_EQ(ChooseMode("pcb", ReadOptions({"--preview"})), Mode::BadOption);
  EXPECT_EQ(ChooseMode("view", ReadOptions({"-x"})), Mode::BadOption);
}

}  // namespace
}  // namespace quill

/*
 * Checks how the words after the view mode become a request for the viewer. ReadArguments splits
 * the line, ChooseMode must find the view mode, and ReadViewCommand then turns the remaining words
 * and the options into a Request or a Problem.
 */
#include "driver/ViewCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/Dispatch.h"

namespace quill {
namespace {

// A leading pcb turns the colours on, and the next word is the file. After a file, pcb is just a
// second file, so {"view", "LIST", "pcb"} is refused; ./pcb names a file called pcb.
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
      {{"view", "PCB"}, true, false, "", ""},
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
    const ReadCommand read = ReadArguments(c.Arguments);
    ASSERT_EQ(ChooseMode(read.Line.ModeWord, read.Options), Mode::View);
    const ViewCommand command = ReadViewCommand(read.Line.Words, read.Options);
    EXPECT_EQ(command.Problem.substr(0, c.Problem.size()), c.Problem);
    EXPECT_EQ(command.Problem.empty(), c.Problem.empty()) << command.Problem;
    // The request is compared only where the words were accepted, so the File column of the
    // refused rows is not checked.
    if (!c.Problem.empty()) continue;
    EXPECT_EQ(command.Request.Rules.Colours(), c.Pcb);
    EXPECT_EQ(command.Request.Preview, c.Preview);
    EXPECT_EQ(command.Request.File.value_or("").string(), c.File);
  }
}

TEST(ViewCommandTest, APageOrAPictureInsteadOfTheScreen) {
  // pcb follows --html and LIST follows --png, yet neither is taken as an option's value, and the
  // blank in the picture's name survives.
  const ReadCommand read = ReadArguments({"view", "--html", "pcb", "--png=my page.png", "LIST"});
  const ViewCommand command = ReadViewCommand(read.Line.Words, read.Options);
  EXPECT_EQ(command.Problem, "");
  EXPECT_TRUE(command.Request.Html);
  EXPECT_EQ(command.Request.PngFile, std::filesystem::path("my page.png"));
  EXPECT_TRUE(command.Request.Rules.Colours());
  EXPECT_EQ(command.Request.File, std::filesystem::path("LIST"));
}

}  // namespace
}  // namespace quill

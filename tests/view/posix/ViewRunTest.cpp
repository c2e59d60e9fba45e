/*
 * Runs the view mode on small lists in a scratch directory and checks the printed text, the
 * messages, the exit code and the emulated screen. Whether the frontend has a keyboard decides the
 * path: without one the canvas is printed to the output, with one the viewer draws on the console
 * and reads keys. A test that expects printed text therefore switches the keyboard off before its
 * first run. Output and messages gather over several runs in one test, so some tests clear them
 * between runs and others expect the sum.
 */
#include "view/ViewRun.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "convert/ConversionTestSupport.h"
#include "screen/ScreenDump.h"
#include "support/HeadlessFrontend.h"
#include "support/KeyNames.h"
#include "view/ViewRunFixture.h"

namespace quill {
namespace {

// A run with no keyboard prints the canvas; with one, the viewer shows it.
class ViewRunTest : public test_support::ViewRunFixture {};

// The text ends at the 0x1A byte, so " junk" is not printed. Each printed row sets its colours in
// full and resets them: B repeats the 33 that was set before A.
TEST_F(ViewRunTest, WithoutAKeyboardTheFilesBbsHereIsPrintedInAnyCase) {
  frontend.SetHasKeyboard(false);
  test::WriteFile(scratch / "Files.Bbs", "\x1b[33mA\r\nB\x1a junk");
  EXPECT_EQ(View({}), 0);
  EXPECT_EQ(out.Text(), "\x1b[0;33;40mA\x1b[0m\n\x1b[0;33;40mB\x1b[0m\n");
  EXPECT_EQ(said, "");
}

TEST_F(ViewRunTest, PcbCodesAreColoursOnlyInPcbMode) {
  frontend.SetHasKeyboard(false);
  test::WriteFile(scratch / "s.pcb", "@X0EA");
  // The first flag of the request is PCB mode, the second the preview, and the path names the file
  // to show.
  EXPECT_EQ(View({true, false, scratch / "s.pcb", {}}), 0);
  EXPECT_EQ(View({false, false, scratch / "s.pcb", {}}), 0);
  // Both runs in one text: 0E becomes bright yellow on black in PCB mode, and without it the code
  // is printed as plain characters.
  EXPECT_EQ(out.Text(), "\x1b[0;93;40mA\x1b[0m\n@X0EA\n");
}

TEST_F(ViewRunTest, APreviewShowsTheConversionAndLeavesTheListAlone) {
  frontend.SetHasKeyboard(false);
  config.SetSeparatorCode("32");
  config.SetSeparatorText("====");
  // The second line is indented by 34 spaces, which marks it as a continuation. The preview shows
  // it as a plus sign, a no-break space and its text.
  const std::string list = "AB.ZIP       [00] text\r\n" + std::string(34, ' ') + "more\r\n";
  test::WriteFile(scratch / "FILES.BBS", list);
  EXPECT_EQ(View({false, true, {}, {}}), 0);
  // The separator line's light green runs on, as no code ends it.
  EXPECT_EQ(out.Text(),
            "\x1b[0;92;40m====\x1b[0m\n\x1b[0;92;40mAB.ZIP       [00] text\x1b[0m\n\x1b[0;92;40m+\u00a0more\x1b[0m\n");
  // The list must be byte for byte what it was, with no converted copy or backup beside it.
  EXPECT_EQ(test::ReadFile(scratch / "FILES.BBS"), list);
  EXPECT_EQ(test::Entries(scratch.Path()), std::vector<std::string>{"FILES.BBS"});
}

TEST_F(ViewRunTest, PrintingSaysWhereTheRowLimitCutTheFile) {
  frontend.SetHasKeyboard(false);
  std::string list;
  // Far more rows than the limit, so the 300 line ends counted below can only come from the cut.
  for (int row = 1; row <= 5000; ++row) list += "row " + std::to_string(row) + "\r\n";
  test::WriteFile(scratch / "FILES.BBS", list);
  ViewRequest request;
  request.RowLimit = 300;
  EXPECT_EQ(View(request), 0);
  const std::string printed = out.Text();
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 300);
  EXPECT_TRUE(printed.ends_with("row 300\n")) << printed.substr(printed.size() - 20);
  EXPECT_EQ(said, (scratch / "FILES.BBS").string() + ": cut at 300 rows\n");
}

// Said as soon as it is known: before a page, which follows it where both
// go to one log, and after the printed text.
TEST_F(ViewRunTest, TheRowLimitIsSaidBeforeAPageAndAfterThePrintedText) {
  frontend.SetHasKeyboard(false);
  std::string list;
  for (int row = 1; row <= 400; ++row) list += "row " + std::to_string(row) + "\r\n";
  test::WriteFile(scratch / "FILES.BBS", list);
  for (const bool html : {true, false}) {
    SCOPED_TRACE(html ? "page" : "text");
    // Emptied for each round, since the sizes compared below are counted from the start of this
    // run's output.
    out.Clear();
    ViewRequest request;
    request.ListDirectory = scratch.Path();
    request.RowLimit = 300;
    request.Html = html;
    // Stays empty until the message callback runs, which tells "never said" from "said with
    // nothing written yet".
    std::optional<std::size_t> writtenWhenSaid;
    // RunView is called directly because the callback has to note how much was written at the
    // moment of the message.
    const ModeOutcome outcome =
        RunView(console, config, request, out, [&](std::string_view) { writtenWhenSaid = out.Text().size(); });
    EXPECT_EQ(outcome.ExitCode, 0);
    // The notice went through the callback, so it must not come back a second time among the
    // outcome's lines.
    EXPECT_EQ(outcome.Lines, std::vector<std::string>{});
    ASSERT_TRUE(writtenWhenSaid.has_value());
    // For a page nothing may be written yet; for text the size must already be the final one.
    EXPECT_EQ(*writtenWhenSaid, html ? 0 : out.Text().size());
  }
}

TEST_F(ViewRunTest, AnOutputThatCannotTakeTheTextOrThePageIsAFailure) {
  frontend.SetHasKeyboard(false);
  test::WriteFile(scratch / "FILES.BBS", "text\r\n");
  // Set once before the loop: the page and the text both meet the broken output.
  out.FailWith(std::make_error_code(std::errc::broken_pipe));
  for (const bool html : {false, true}) {
    said.clear();
    ViewRequest request;
    request.Html = html;
    EXPECT_EQ(View(request), 1);
    EXPECT_EQ(said, (html ? "cannot write the page of " : "cannot write the view of ") +
                        (scratch / "FILES.BBS").string() + "\n");
  }
}

TEST_F(ViewRunTest, AFewBytesMakeNoMoreThanAScreenOfRows) {
  frontend.SetHasKeyboard(false);
  // Asks the cursor to go down 999999999 rows, then writes a space and an X.
  test::WriteFile(scratch / "FILES.BBS", "\x1b[999999999B X");
  EXPECT_EQ(View({}), 0);
  // The move stops at row 25, the last of a screen: 24 empty rows, then the text.
  EXPECT_EQ(out.Text(), std::string(24, '\n') + " X\n");
  EXPECT_EQ(said, "");
}

TEST_F(ViewRunTest, APcbPreviewConvertsAndShowsTheColourCodes) {
  frontend.SetHasKeyboard(false);
  test::WriteFile(scratch / "FILES.BBS", "@X0EA\r\n");
  // PCB mode and preview together, on the list found in the directory as no file is named.
  EXPECT_EQ(View({true, true, {}, {}}), 0);
  EXPECT_EQ(out.Text().find("@X"), std::string::npos) << out.Text();
  EXPECT_NE(out.Text().find("A\x1b[0m\n"), std::string::npos) << out.Text();
}

TEST_F(ViewRunTest, AMissingListShowsTheNotFoundScreenAndAMissingFileFails) {
  // The keyboard is left on here, so the not-found screen is read from the console. A missing list
  // is shown as a screen and succeeds, whereas a missing file named outright gives exit code 1.
  EXPECT_EQ(View({}), 0);
  EXPECT_EQ(RowText(console.Screen(), 3).substr(0, 20), "FiLeS.BBS NoT FoUND!");
  EXPECT_EQ(View({false, false, scratch / "absent.bbs", {}}), 1);
  EXPECT_NE(said.find("Cannot read " + (scratch / "absent.bbs").string() + ": No such file"), std::string::npos)
      << said;
  // A directory named stands for its list, which it lacks.
  console.ClearScreen();
  // The console was cleared beforehand, or the text left by the first run would satisfy the check.
  EXPECT_EQ(View({false, false, scratch.Path(), {}}), 0);
  EXPECT_EQ(RowText(console.Screen(), 3).substr(0, 20), "FiLeS.BBS NoT FoUND!");
  // A FIFO is refused without waiting for a writer.
  ASSERT_EQ(::mkfifo((scratch / "fifo").c_str(), 0600), 0);
  // Opening a FIFO to read normally blocks until a writer comes, so a run that tried it that way
  // would hang the test.
  EXPECT_EQ(View({false, false, scratch / "fifo", {}}), 1);
  EXPECT_NE(said.find("fifo: Not a regular file"), std::string::npos) << said;
}

// As `quill DIR` converts it: the list of DIR in any case, the name shown
// as DIR's.
TEST_F(ViewRunTest, ADirectoryNamedShowsItsList) {
  frontend.SetHasKeyboard(false);
  ASSERT_TRUE(std::filesystem::create_directory(scratch / "area"));
  test::WriteFile(scratch / "area" / "files.bbs", "in the area\r\n");
  // A second list in the directory above: printing "here" would mean that the named directory was
  // ignored.
  test::WriteFile(scratch / "FILES.BBS", "here\r\n");
  EXPECT_EQ(View({false, false, scratch / "area", {}}), 0);
  EXPECT_EQ(out.Text(), "in the area\n");
  EXPECT_EQ(said, "");
}

TEST_F(ViewRunTest, WithAKeyboardTheViewerShowsTheFileUntilQ) {
  test::WriteFile(scratch / "FILES.BBS", "first\r\nsecond\r\n");
  // The keys are queued before the run, as View does not return until the viewer is left; without
  // the q it would have no key to end on.
  frontend.PushKeys({test_support::Down, Key::Char('q')});
  EXPECT_EQ(View({}), 0);
  // Row 1 still starts with the first line after Down: the two lines fit on the screen.
  EXPECT_EQ(RowText(console.Screen(), 1).substr(0, 6), "first ");
  EXPECT_EQ(out.Text(), "");
  // Both keys were read, so the viewer did not leave before the q.
  EXPECT_EQ(frontend.KeysLeft(), 0u);
}

}  // namespace
}  // namespace quill

/*
 * Runs the whole program through RunProgram and checks what a caller would see: the exit code, the
 * stop request, the texts on standard output and error, and how often a console was opened and
 * finished. The hooks conversionResult and setupResult decide how a mode ends, and calls collects
 * the conversion and setup runs, so an empty calls means neither started. The fixture's counters
 * and texts add up over several Run calls in one test, so loops reset the ones they compare.
 */
#include "driver/Program.h"

#include <gtest/gtest.h>

#include "driver/posix/ProgramTestSupport.h"

namespace quill {
namespace {

using test::ProgramTest;

TEST_F(ProgramTest, HelpDrawsItsScreenAndEndsWithTheCursorRestored) {
  const ProgramOutcome outcome = Run({"?"});
  EXPECT_EQ(outcome.ExitCode, 0);
  EXPECT_EQ(outcome.Stop, StopRequest::None);
  EXPECT_EQ(calls, "");
  // An assertion that stops the test, because FinalScreen holds nothing until Finish has run and
  // the next lines dereference it.
  ASSERT_EQ(record.Finishes, 1);
  EXPECT_NE(RowText(*record.FinalScreen, 3).find("NoTHiNG MoRe To SaY"), std::string::npos);
  EXPECT_EQ(record.FinalScreen->CursorRow(), 8);
  EXPECT_EQ(record.FinalScreen->CursorShape(), CursorLook::Default);
  EXPECT_EQ(out.Text(), "");
  EXPECT_EQ(err.Text(), "");
}

TEST_F(ProgramTest, ConversionGetsTheLoadedSettingsWithTheCursorHidden) {
  ConfigRecord stored;
  stored.SetSeparatorText("-=[ next ]=-");
  ASSERT_TRUE(SaveConfig(stored, services.Paths.SettingsFile).Ok());
  // An empty argument counts as the plain conversion, not as an unknown word, and PCB in capitals
  // names the same mode as pcb.
  for (const auto& [word, expected] : {std::pair{"pcb", "pcb;"}, std::pair{"", "plain;"}, std::pair{"PCB", "pcb;"}}) {
    SCOPED_TRACE(word);
    // Both values add up over runs: without the reset the second pass would find "pcb;plain;" and
    // two finishes.
    calls.clear();
    record.Finishes = 0;
    const ProgramOutcome outcome = Run({word});
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(conversionSawCursor, CursorLook::Hidden);
    EXPECT_EQ(conversionSawText, "-=[ next ]=-");
    EXPECT_EQ(conversionSawDirectory, std::filesystem::path());  // the current one, names kept bare
    EXPECT_EQ(record.Finishes, 1);
    // The conversion saw a hidden cursor, so the default look here shows that it was restored
    // before Finish.
    EXPECT_EQ(record.FinalScreen->CursorShape(), CursorLook::Default);
  }
}

// The two modes fail in different ways, the conversion with an Error and the setup with a plain
// int, and both must arrive as exit code 1.
TEST_F(ProgramTest, TheModesFailureExitCodeIsTheProgramsExitCode) {
  conversionResult = [](TextConsole&) {
    return Error{"Cannot read", "FILES.BBS", std::make_error_code(std::errc::io_error)};
  };
  setupResult = [](TextConsole&) { return 1; };
  EXPECT_EQ(Run({}).ExitCode, 1);
  EXPECT_EQ(Run({"/s"}).ExitCode, 1);
  // Both runs write to the same record, so one finish for each makes two.
  EXPECT_EQ(record.Finishes, 2);
}

// After the terminal is put back, so that a log or a loop over areas keeps it.
TEST_F(ProgramTest, AModesFailureLineGoesToStandardErrorAfterTheTerminal) {
  ConfigRecord stored;
  ASSERT_TRUE(SaveConfig(stored, services.Paths.SettingsFile).Ok());
  conversionResult = [this](TextConsole&) {
    // Checked from inside the running mode, while the console is still in use; the line itself is
    // looked for once Run has returned.
    EXPECT_EQ(err.Text(), "");
    return Error{"Cannot read", "FILES.BBS", std::make_error_code(std::errc::permission_denied)};
  };
  const ProgramOutcome outcome = Run({});
  EXPECT_EQ(outcome.ExitCode, 1);
  // The program frames the error's own message with its name in front and the note about the
  // unchanged list behind.
  EXPECT_EQ(err.Text(), "quill: Cannot read FILES.BBS: Permission denied - the list is unchanged.\n");
  EXPECT_EQ(record.Finishes, 1);
}

// A FIFO at the settings path would hang a blocking open; the modes that
// need no settings never look, and the conversion is told why it has none.
TEST_F(ProgramTest, OnlyTheConversionReadsTheSettings) {
  // The tests before the conversion would never return if one of these modes opened the FIFO and
  // waited for a writer.
  ASSERT_EQ(::mkfifo(services.Paths.SettingsFile.c_str(), 0644), 0);
  for (const char* word : {"?", "--help", "--version"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(Run({word}).ExitCode, 0);
  }
  EXPECT_EQ(calls, "");
  EXPECT_EQ(err.Text(), "");
  // Settings that cannot be read do not stop the conversion: it still runs and ends with 0, and
  // gets the failure in place of a record.
  EXPECT_EQ(Run({}).ExitCode, 0);
  // The round brackets come from the fixture, which puts them around a failure's message to tell
  // it from a separator text.
  EXPECT_EQ(conversionSawText,
            "(Cannot read the settings file " + services.Paths.SettingsFile.string() + ": Not a regular file)");
}

TEST_F(ProgramTest, SetupStartsBehindItsBannerWithTheCursorLeftAlone) {
  setupResult = [](TextConsole& console) {
    // Unlike the conversion, which starts with the cursor hidden, the setup finds it in its
    // default look.
    EXPECT_EQ(console.Screen().CursorShape(), CursorLook::Default);
    return 0;
  };
  // A further word after /s is no error; the setup runs as if it were not there.
  const ProgramOutcome outcome = Run({"/s", "ignored"});
  EXPECT_EQ(outcome.ExitCode, 0);
  EXPECT_EQ(calls, "setup;");
  // rfind with position 0 can match only at the start, so this checks that the row begins with the
  // banner, whatever follows it.
  EXPECT_EQ(setupSawRow1.rfind("≡QuiLL V0.3■FiLeS.BBS-CoNVeRTeR≡", 0), 0u) << setupSawRow1;
  EXPECT_EQ(setupSawPaths, services.Paths.SettingsFile);
  EXPECT_EQ(record.Finishes, 1);
}

TEST_F(ProgramTest, SetupWithoutAKeyboardStopsBeforeDrawingAnything) {
  // The front end passes HasKeyboard on to these scripted keys, so the console opens as usual and
  // the program learns of the missing keyboard by asking it.
  record.Keys.SetHasKeyboard(false);
  const ProgramOutcome outcome = Run({"/s"});
  EXPECT_EQ(outcome.ExitCode, 1);
  EXPECT_EQ(calls, "");
  EXPECT_NE(err.Text().find("quill: the setup needs a terminal"), std::string::npos) << err.Text();
  ASSERT_EQ(record.Finishes, 1);  // the terminal is still put back
  // The final screen is blank, so neither the banner nor the message was drawn; the message went
  // to standard error only.
  EXPECT_EQ(ScreenText(*record.FinalScreen), "");
}

TEST_F(ProgramTest, VersionPrintsOneLineAndOpensNoConsole) {
  const ProgramOutcome outcome = Run({"--version"});
  EXPECT_EQ(outcome.ExitCode, 0);
  EXPECT_EQ(out.Text(), std::string("quill ") + QUILL_VERSION + "\n");
  EXPECT_EQ(opens, 0);
  // With no console opened there is none to finish, so standard output is all that this run uses.
  EXPECT_EQ(record.Finishes, 0);
}

TEST_F(ProgramTest, VersionThatCannotBeWrittenFails) {
  // Set before the run, so that the version line meets a broken pipe and the lost output shows in
  // the exit code.
  out.FailWith(std::make_error_code(std::errc::broken_pipe));
  EXPECT_EQ(Run({"--version"}).ExitCode, 1);
  EXPECT_NE(err.Text().find("quill:"), std::string::npos);
}

TEST_F(ProgramTest, CtrlBreakInAModeEndsWith255AndTheTerminalPutBack) {
  // The setup waits for a key; Ctrl-Break comes instead.
  setupResult = [](TextConsole& console) { return static_cast<int>(console.WaitKey()); };
  // The stop is queued before the run starts, so WaitKey meets it as soon as the setup asks for a
  // key.
  record.Keys.PushStop(StopRequest::Break);
  const ProgramOutcome outcome = Run({"/s"});
  EXPECT_EQ(outcome.ExitCode, 255);
  EXPECT_EQ(record.Finishes, 1);
}

TEST_F(ProgramTest, ProgramExitCarriesItsCodeSignalAndMessageOut) {
  // The return type is spelled out because a body that only throws would deduce void, which does
  // not fit the hook's Status.
  conversionResult = [](TextConsole&) -> Status { throw ProgramExit{3, StopRequest::Terminate, "quill: terminated"}; };
  const ProgramOutcome outcome = Run({});
  EXPECT_EQ(outcome.ExitCode, 3);
  EXPECT_EQ(outcome.Stop, StopRequest::Terminate);
  // The message is printed as the exception carries it, with only the line end added; it already
  // names the program.
  EXPECT_EQ(err.Text(), "quill: terminated\n");
  EXPECT_EQ(record.Finishes, 1);
}

TEST_F(ProgramTest, AnUnexpectedFailureIsReportedAndTheTerminalPutBack) {
  // An ordinary exception brings no exit code and no program name, so the program supplies both: 1
  // and the "quill: " in front.
  conversionResult = [](TextConsole&) -> Status { throw std::runtime_error("out of luck"); };
  const ProgramOutcome outcome = Run({"pcb"});
  EXPECT_EQ(outcome.ExitCode, 1);
  EXPECT_EQ(err.Text(), "quill: out of luck\n");
  EXPECT_EQ(record.Finishes, 1);
}

// The conversion fails here so that a run which wrongly dropped the mode's result under -q would
// show up as exit code 0.
TEST_F(ProgramTest, QuietConversionRunsOnTheQuietConsoleWhereverTheOptionStands) {
  conversionResult = [](TextConsole&) {
    return Status{Error{"Cannot read", "FILES.BBS", std::make_error_code(std::errc::permission_denied)}};
  };
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"-q"}, "plain;"},
      {{"-q", "pcb"}, "pcb;"},
      {{"pcb", "-q"}, "pcb;"},
      {{"--quiet", "pcb"}, "pcb;"},
  };
  for (const auto& [arguments, mode] : cases) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    calls.clear();
    // Reset for each case, while opens is left to add up, so the check after the loop covers all
    // four runs.
    quietOpens = 0;
    const ProgramOutcome outcome = Run(arguments);
    EXPECT_EQ(outcome.ExitCode, 1);  // the mode's own code, as without -q
    EXPECT_EQ(calls, mode);
    EXPECT_EQ(quietOpens, 1);
  }
  EXPECT_EQ(opens, 0);
}

TEST_F(ProgramTest, QuietLeavesTheHelpAndTheVersionAsTheyAre) {
  // The help screen needs a terminal to be drawn on, so ? opens the ordinary console in spite of
  // -q.
  EXPECT_EQ(Run({"-q", "?"}).ExitCode, 0);
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(Run({"--help", "-q"}).ExitCode, 0);
  // Nothing cleared the output since the first run, so this equality also shows that ? wrote
  // nothing there.
  EXPECT_EQ(out.Text(), UsageText(services.Paths));
  out.Clear();
  EXPECT_EQ(Run({"-q", "--version"}).ExitCode, 0);
  EXPECT_EQ(opens, 1);  // the help and the version are text: no terminal is touched
  EXPECT_EQ(quietOpens, 0);
  EXPECT_EQ(out.Text(), std::string("quill ") + QUILL_VERSION + "\n");
}

TEST_F(ProgramTest, QuietSetupIsRefusedBeforeAnythingIsOpened) {
  const ProgramOutcome outcome = Run({"/s", "-q"});
  EXPECT_EQ(outcome.ExitCode, 1);
  EXPECT_EQ(calls, "");
  // Neither counter goes below zero, so a sum of zero means that both kinds of console stayed
  // closed.
  EXPECT_EQ(opens + quietOpens, 0);
  EXPECT_EQ(err.Text(), "quill: the setup cannot run quietly (-q)\n");
}

TEST_F(ProgramTest, AnUnknownOptionStartsNothing) {
  // The valid mode in front does not help: the options are judged before any mode starts, and the
  // message names the one that is unknown.
  const ProgramOutcome outcome = Run({"pcb", "-x", "--quiet"});
  // A command line that cannot be understood ends with 2, apart from the 1 of a mode that failed.
  EXPECT_EQ(outcome.ExitCode, 2);
  EXPECT_EQ(calls, "");
  EXPECT_EQ(opens + quietOpens, 0);
  EXPECT_EQ(err.Text(), "quill: unknown option -x (quill --help lists the options)\n");
}

TEST_F(ProgramTest, AWordThatNamesNoModeStartsNothing) {
  // Near misses on purpose: letters swapped, a known first character followed by something else,
  // and quotes that are part of the word.
  for (const char* word : {"veiw", "/x", "?x", "files", "'?'"}) {
    SCOPED_TRACE(word);
    // Standard error adds up over runs, and the comparison below is with the whole text.
    err.Clear();
    const ProgramOutcome outcome = Run({word, "-q"});
    EXPECT_EQ(outcome.ExitCode, 2);
    EXPECT_EQ(calls, "");
    EXPECT_EQ(opens + quietOpens, 0);
    EXPECT_EQ(
        err.Text(),
        std::string("quill: unknown word ") + word +
            ": no mode and no such area (the modes are pcb, strip, /s, ?, view, site; quill --help lists them)\n");
  }
}

}  // namespace
}  // namespace quill

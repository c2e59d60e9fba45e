/*
 * Checks what whole runs of the program write to their error output, in which order, and with
 * which exit code. Each test sets up the services and paths, calls Run with the arguments and
 * compares the text in err. The order matters because some lines are held until the terminal is
 * put back. Text from several runs gathers in err, so tests that compare runs one by one clear it
 * in between.
 */
#include <gtest/gtest.h>

#include "driver/Program.h"
#include "driver/posix/ProgramTestSupport.h"

namespace quill {
namespace {

using test::ProgramTest;

TEST_F(ProgramTest, AMissingSettingsFileIsSaidAfterTheTerminalAndTheRunGoesOn) {
  // Runs in the middle of the conversion, where nothing may have been written yet; the warning
  // compared below therefore came later.
  conversionResult = [this](TextConsole&) {
    EXPECT_EQ(err.Text(), "");
    return Status{};
  };
  // A braced range takes its element type from the first entry, so that one is spelled out and the
  // other can stay bare.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"pcb"}, {"-q"}}) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    err.Clear();
    calls.clear();
    const ProgramOutcome outcome = Run(arguments);
    EXPECT_EQ(outcome.ExitCode, 0);
    // calls was cleared before the run, so an entry shows that the missing file did not stop the
    // work.
    EXPECT_FALSE(calls.empty());
    EXPECT_EQ(err.Text(), "quill: no settings file at " + services.Paths.SettingsFile.string() +
                              ", so the separators are blank lines (quill /s sets them)\n");
  }
}

// A notice (a wait for another run) goes out at once where no screen is on
// view, and waits for the terminal to be put back where one is.
TEST_F(ProgramTest, ARunsNoticeIsSaidAtOnceOnlyWithoutAScreenOnView) {
  ConfigRecord stored;
  // With a settings file in place the missing-file warning stays out of err, which leaves just the
  // notice and the failure.
  ASSERT_TRUE(SaveConfig(stored, services.Paths.SettingsFile).Ok());
  noticeToSay = "Another run is converting FILES.BBS: waiting for it (at most 600 s)";
  for (const bool keyboard : {true, false}) {
    SCOPED_TRACE(keyboard ? "screen on view" : "no screen");
    err.Clear();
    record.Keys.SetHasKeyboard(keyboard);
    conversionResult = [](TextConsole&) {
      return Error{"Cannot read", "FILES.BBS", std::make_error_code(std::errc::io_error)};
    };
    EXPECT_EQ(Run({}).ExitCode, 1);
    const std::string notice = "quill: " + noticeToSay + "\n";
    EXPECT_EQ(errAfterNotice, keyboard ? "" : notice);
    // At the end both runs read the same: a held notice is not lost, and it stands before the
    // failure that came after it.
    EXPECT_EQ(err.Text(), notice + "quill: Cannot read FILES.BBS: " +
                              std::make_error_code(std::errc::io_error).message() + " - the list is unchanged.\n");
  }
}

// What the viewer and --stdout say comes before the warnings held for the
// end (here: no settings file), as they are said while the mode ends.
TEST_F(ProgramTest, TheViewersAndStandardOutputsLinesComeBeforeTheHeldWarnings) {
  // The viewer itself runs here, as the order under test depends on the line it writes for a file
  // it cannot read.
  services.RunView = [](TextConsole& console, const ConfigRecord& config, const ViewRequest& request,
                        OutputWriter& printed,
                        const ModeNotice& notice) { return RunView(console, config, request, printed, notice); };
  const std::string noSettings = "quill: no settings file at " + services.Paths.SettingsFile.string() +
                                 ", so the separators are blank lines (quill /s sets them)\n";
  const std::string absent = (scratch / "absent.bbs").string();
  EXPECT_EQ(Run({"view", "--preview", absent}).ExitCode, 1);
  EXPECT_EQ(err.Text(), "quill: Cannot read " + absent + ": " +
                            std::make_error_code(std::errc::no_such_file_or_directory).message() + "\n" + noSettings);
  err.Clear();
  // No list: nothing to warn of.
  EXPECT_EQ(Run({"--stdout", scratch.Path().string()}).ExitCode, 0);
  EXPECT_EQ(err.Text(), "quill: no list in " + scratch.Path().string() + "\n");
}

// The separators are blank only in a list that is converted: where none
// is, the missing settings file is not worth a word.
TEST_F(ProgramTest, AMissingSettingsFileIsSaidOnlyWhereAListIsConverted) {
  services.ConvertArea = AreaConverter{.OnScreen = ConvertArea, .Headless = RunOverArea};
  const std::filesystem::path empty = scratch / "empty";
  const std::filesystem::path area = scratch / "area";
  const std::filesystem::path fifo = scratch / "fifo";
  for (const std::filesystem::path& directory : {empty, area, fifo}) std::filesystem::create_directory(directory);
  test_support::WriteFile(area / "FILES.BBS", "DOOM.ZIP     [00] Doom\r\n");
  // A pipe under the list's name. Opening one for reading normally waits for a writer, so the run
  // has to see that it is no regular file before such an open, or the test could hang.
  ASSERT_EQ(::mkfifo((fifo / "FILES.BBS").c_str(), 0644), 0);
  const std::string noSettings = "quill: no settings file at " + services.Paths.SettingsFile.string() +
                                 ", so the separators are blank lines (quill /s sets them)\n";
  const std::string noList = " (no FILES.BBS in any spelling)\n";
  struct Case {
    std::filesystem::path Directory;  // the current one
    std::vector<std::string> Arguments;
    int ExitCode;
    std::string Said;
  };
  const Case cases[] = {
      {empty, {}, 0, ""},  // the not-found screen says it
      {empty, {"-q"}, 0, "quill: no list in ." + noList},
      {scratch.Path(), {empty.string()}, 0, "quill: no list in " + empty.string() + noList},
      {scratch.Path(), {"--stdout", empty.string()}, 0, "quill: no list in " + empty.string() + "\n"},
      {scratch.Path(),
       {"-q", fifo.string()},
       1,
       "quill: " + (fifo / "FILES.BBS").string() + " is not a regular file\n"},
      {fifo, {"--stdout"}, 1, "quill: FILES.BBS is not a regular file\n"},
      // Said with the warnings held for the end, before the areas' own.
      {scratch.Path(),
       {"-q", empty.string(), area.string()},
       0,
       noSettings + "quill: no list in " + empty.string() + noList},
  };
  // The current directory belongs to the whole process, so it is put back after each run, before
  // the checks and the next row.
  const std::filesystem::path before = std::filesystem::current_path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Directory.string() + " " + testing::PrintToString(c.Arguments));
    err.Clear();
    std::filesystem::current_path(c.Directory);
    const ProgramOutcome outcome = Run(c.Arguments);
    std::filesystem::current_path(before);
    EXPECT_EQ(outcome.ExitCode, c.ExitCode);
    EXPECT_EQ(err.Text(), c.Said);
  }
  // The last row is the one that converts this list. Its changed content proves that the
  // conversion took place, so the warning was due.
  EXPECT_NE(test_support::ReadFile(area / "FILES.BBS"), "DOOM.ZIP     [00] Doom\r\n");
}

TEST_F(ProgramTest, ModesThatUseTheSettingsStopWhereTheFilesHaveNoPlace) {
  services.Paths.Root = services.Paths.SettingsFile.parent_path() / "no-such-root";
  services.Paths.NoHome = false;
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"pcb"}, {"/s"}, {"view", "--preview"}}) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    err.Clear();
    const ProgramOutcome outcome = Run(arguments);
    EXPECT_EQ(outcome.ExitCode, 1);
    // Nothing was started and no terminal was opened: the check of the paths comes before both.
    EXPECT_EQ(calls, "");
    EXPECT_EQ(opens + quietOpens, 0);
    // rfind with position 0 tests the start alone; what follows the colon is left open.
    EXPECT_EQ(err.Text().rfind("quill: QUILL_ROOT names no directory: ", 0), 0u) << err.Text();
  }
  // With Root empty again, the missing home is what stops the run.
  services.Paths.Root.reset();
  services.Paths.NoHome = true;
  err.Clear();
  EXPECT_EQ(Run({"pcb"}).ExitCode, 1);
  EXPECT_EQ(err.Text(), "quill: no home directory to keep the settings in: set HOME, or QUILL_ROOT to a directory\n");
  // The help and the version need no files.
  EXPECT_EQ(Run({"--version"}).ExitCode, 0);
}

// err is not cleared between the four runs, so the comparison at the end covers their lines in
// order. The refused lines exit with 2, the failed conversion with 1. Bytes are escaped as three
// octal digits: 9Bh is 2*64 + 3*8 + 3, so \233, and the 2J after it stays as it is. The literals
// are split before 2J because a hex escape would take the 2 as a further digit.
TEST_F(ProgramTest, WordsAndPathsInMessagesShowTheirControlBytesEscaped) {
  // C0 bytes at an argument's ends are dropped as blanks; inside it, they stay.
  EXPECT_EQ(Run({"-x\x7F\xC2\x9B"
                 "2J"})
                .ExitCode,
            2);
  EXPECT_EQ(Run({"pcb\x1B]2;OWNED\x07x"}).ExitCode, 2);  // one argument is one word, control bytes and all
  EXPECT_EQ(Run({"view", "a",
                 "b\x9B"
                 "2J"})
                .ExitCode,
            2);
  // Saved before the conversion, so that its failure is not joined by the missing-file warning;
  // the refused lines above say nothing of that file.
  ConfigRecord stored;
  ASSERT_TRUE(SaveConfig(stored, services.Paths.SettingsFile).Ok());
  conversionResult = [](TextConsole&) {
    return Status{Error{"Cannot read", "/area\x1B[2J/FILES.BBS", std::make_error_code(std::errc::permission_denied)}};
  };
  EXPECT_EQ(Run({}).ExitCode, 1);
  // The wording of a system error differs between platforms, so it is taken from the library.
  const std::string reason = std::make_error_code(std::errc::permission_denied).message();
  EXPECT_EQ(err.Text(),
            "quill: unknown option -x\\177\\302\\2332J (quill --help lists the options)\n"
            "quill: unknown word pcb\\033]2;OWNED\\007x: no mode and no such area (the modes are pcb, strip, /s, ?, "
            "view, site; "
            "quill --help lists them)\n"
            "quill: one file at a time: a and b\\2332J\n"
            "quill: Cannot read /area\\033[2J/FILES.BBS: " +
                reason + " - the list is unchanged.\n");
}

TEST_F(ProgramTest, AConsoleThatCannotOpenIsReported) {
  // The return type is spelled out because a body that just throws would be deduced as void.
  services.OpenConsole = []() -> ConsoleDevices { throw std::runtime_error("no terminal description"); };
  // The help needs no settings file, so the exception's text is the whole output.
  const ProgramOutcome outcome = Run({"?"});
  EXPECT_EQ(outcome.ExitCode, 1);
  EXPECT_EQ(err.Text(), "quill: no terminal description\n");
}

}  // namespace
}  // namespace quill

#include "driver/Program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "config/ConfigFile.h"
#include "convert/ConversionRun.h"
#include "driver/HelpScreen.h"
#include "screen/ProgramExit.h"
#include "screen/ScreenDump.h"
#include "support/Concat.h"
#include "support/FileContent.h"
#include "support/HeadlessFrontend.h"
#include "support/MemoryOutput.h"
#include "support/ScratchDirectory.h"
#include "support/VirtualClock.h"

namespace quill {
namespace {

// Hands the program a front end it may own and destroy, while the test
// keeps the scripted keys and sees the screen the program finished with.
class ObservedFrontend final : public Frontend {
 public:
  struct Record {
    HeadlessFrontend Keys;
    int Finishes = 0;
    std::optional<ScreenModel> FinalScreen;
  };
  explicit ObservedFrontend(Record& record) : record_(record) {}
  void Present(const ScreenModel& screen) override { record_.Keys.Present(screen); }
  void Bell() override { record_.Keys.Bell(); }
  std::optional<Key> ReadKey(bool wait) override { return record_.Keys.ReadKey(wait); }
  bool HasKeyboard() const override { return record_.Keys.HasKeyboard(); }
  StopRequest TakeStopRequest() override { return record_.Keys.TakeStopRequest(); }
  void DiscardKeys() override { record_.Keys.DiscardKeys(); }
  void Finish(const ScreenModel& screen) override {
    ++record_.Finishes;
    record_.FinalScreen = screen;
  }

 private:
  Record& record_;
};

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() {
    services.OpenConsole = [this] {
      ++opens;
      return ConsoleDevices{std::make_unique<ObservedFrontend>(record), std::make_unique<VirtualClock>()};
    };
    services.OpenQuietConsole = [this] {
      ++quietOpens;
      return ConsoleDevices{std::make_unique<ObservedFrontend>(record), std::make_unique<VirtualClock>()};
    };
    services.RunSetup = [this](TextConsole& console, const QuillPaths& paths) {
      calls += "setup;";
      setupSawRow1 = RowText(console.Screen(), 1);
      setupSawPaths = paths.SettingsFile;
      return ModeOutcome{setupResult(console)};
    };
    services.ConvertArea.OnScreen = [this](TextConsole& console, const Result<ConfigRecord>& config,
                                           const ConversionRequest& request, const QuillPaths&,
                                           const Area& area) -> Result<std::optional<ListCounts>> {
      calls += request.Rules.Colours() ? "pcb;" : request.Rules.Strips() ? "strip;" : "plain;";
      conversionSawCursor = console.Screen().CursorShape();
      conversionSawText = config ? std::string(config.Value().SeparatorText())
                                 : test_support::Concat({"(", config.Failure().Message(), ")"});
      conversionSawDirectory = area.Named;
      if (!noticeToSay.empty()) {
        request.Notice(noticeToSay);
        errAfterNotice = err.Text();
      }
      const Status converted = conversionResult(console);
      if (!converted) return converted.Failure();
      return std::optional<ListCounts>(ListCounts{});
    };
    services.Paths = {scratch / "quill.cfg", scratch / "files.2", false};
    services.Out = &out;
    services.Err = &err;
  }

  ProgramOutcome Run(const std::vector<std::string>& arguments) { return RunProgram(arguments, services); }

  test_support::ScratchDirectory scratch;
  ProgramServices services;
  ObservedFrontend::Record record;
  test_support::MemoryOutput out;
  test_support::MemoryOutput err;
  int opens = 0;
  int quietOpens = 0;
  std::string calls;
  std::string setupSawRow1;
  std::filesystem::path setupSawPaths;
  std::optional<CursorLook> conversionSawCursor;
  std::string conversionSawText;
  std::function<int(TextConsole&)> setupResult = [](TextConsole&) { return 0; };
  std::filesystem::path conversionSawDirectory = "unset";
  std::function<Status(TextConsole&)> conversionResult = [](TextConsole&) { return Status{}; };
  std::string noticeToSay;  // said through the request by the conversion
  std::string errAfterNotice;
};

TEST_F(ProgramTest, HelpDrawsItsScreenAndEndsWithTheCursorRestored) {
  const ProgramOutcome outcome = Run({"?"});
  EXPECT_EQ(outcome.ExitCode, 0);
  EXPECT_EQ(outcome.Stop, StopRequest::None);
  EXPECT_EQ(calls, "");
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
  for (const auto& [word, expected] : {std::pair{"pcb", "pcb;"}, std::pair{"", "plain;"}, std::pair{"PCB", "pcb;"}}) {
    SCOPED_TRACE(word);
    calls.clear();
    record.Finishes = 0;
    const ProgramOutcome outcome = Run({word});
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(conversionSawCursor, CursorLook::Hidden);
    EXPECT_EQ(conversionSawText, "-=[ next ]=-");
    EXPECT_EQ(conversionSawDirectory, std::filesystem::path());  // the current one, names kept bare
    EXPECT_EQ(record.Finishes, 1);
    EXPECT_EQ(record.FinalScreen->CursorShape(), CursorLook::Default);
  }
}

TEST_F(ProgramTest, TheModesFailureExitCodeIsTheProgramsExitCode) {
  conversionResult = [](TextConsole&) {
    return Error{"Cannot read", "FILES.BBS", std::make_error_code(std::errc::io_error)};
  };
  setupResult = [](TextConsole&) { return 1; };
  EXPECT_EQ(Run({}).ExitCode, 1);
  EXPECT_EQ(Run({"/s"}).ExitCode, 1);
  EXPECT_EQ(record.Finishes, 2);
}

// After the terminal is put back, so that a log or a loop over areas keeps it.
TEST_F(ProgramTest, AModesFailureLineGoesToStandardErrorAfterTheTerminal) {
  ConfigRecord stored;
  ASSERT_TRUE(SaveConfig(stored, services.Paths.SettingsFile).Ok());
  conversionResult = [this](TextConsole&) {
    EXPECT_EQ(err.Text(), "");
    return Error{"Cannot read", "FILES.BBS", std::make_error_code(std::errc::permission_denied)};
  };
  const ProgramOutcome outcome = Run({});
  EXPECT_EQ(outcome.ExitCode, 1);
  EXPECT_EQ(err.Text(), "quill: Cannot read FILES.BBS: Permission denied - the list is unchanged.\n");
  EXPECT_EQ(record.Finishes, 1);
}

// A FIFO at the settings path would hang a blocking open; the modes that
// need no settings never look, and the conversion is told why it has none.
TEST_F(ProgramTest, OnlyTheConversionReadsTheSettings) {
  ASSERT_EQ(::mkfifo(services.Paths.SettingsFile.c_str(), 0644), 0);
  for (const char* word : {"?", "--help", "--version"}) {
    SCOPED_TRACE(word);
    EXPECT_EQ(Run({word}).ExitCode, 0);
  }
  EXPECT_EQ(calls, "");
  EXPECT_EQ(err.Text(), "");
  EXPECT_EQ(Run({}).ExitCode, 0);
  EXPECT_EQ(conversionSawText,
            "(Cannot read the settings file " + services.Paths.SettingsFile.string() + ": Not a regular file)");
}

TEST_F(ProgramTest, SetupStartsBehindItsBannerWithTheCursorLeftAlone) {
  setupResult = [](TextConsole& console) {
    EXPECT_EQ(console.Screen().CursorShape(), CursorLook::Default);
    return 0;
  };
  const ProgramOutcome outcome = Run({"/s", "ignored"});
  EXPECT_EQ(outcome.ExitCode, 0);
  EXPECT_EQ(calls, "setup;");
  EXPECT_EQ(setupSawRow1.rfind("≡QuiLL V0.3■FiLeS.BBS-CoNVeRTeR≡", 0), 0u) << setupSawRow1;
  EXPECT_EQ(setupSawPaths, services.Paths.SettingsFile);
  EXPECT_EQ(record.Finishes, 1);
}

TEST_F(ProgramTest, SetupWithoutAKeyboardStopsBeforeDrawingAnything) {
  record.Keys.SetHasKeyboard(false);
  const ProgramOutcome outcome = Run({"/s"});
  EXPECT_EQ(outcome.ExitCode, 1);
  EXPECT_EQ(calls, "");
  EXPECT_NE(err.Text().find("quill: the setup needs a terminal"), std::string::npos) << err.Text();
  ASSERT_EQ(record.Finishes, 1);  // the terminal is still put back
  EXPECT_EQ(ScreenText(*record.FinalScreen), "");
}

TEST_F(ProgramTest, VersionPrintsOneLineAndOpensNoConsole) {
  const ProgramOutcome outcome = Run({"--version"});
  EXPECT_EQ(outcome.ExitCode, 0);
  EXPECT_EQ(out.Text(), std::string("quill ") + QUILL_VERSION + "\n");
  EXPECT_EQ(opens, 0);
  EXPECT_EQ(record.Finishes, 0);
}

TEST_F(ProgramTest, VersionThatCannotBeWrittenFails) {
  out.FailWith(std::make_error_code(std::errc::broken_pipe));
  EXPECT_EQ(Run({"--version"}).ExitCode, 1);
  EXPECT_NE(err.Text().find("quill:"), std::string::npos);
}

TEST_F(ProgramTest, CtrlBreakInAModeEndsWith255AndTheTerminalPutBack) {
  // The setup waits for a key; Ctrl-Break comes instead.
  setupResult = [](TextConsole& console) { return static_cast<int>(console.WaitKey()); };
  record.Keys.PushStop(StopRequest::Break);
  const ProgramOutcome outcome = Run({"/s"});
  EXPECT_EQ(outcome.ExitCode, 255);
  EXPECT_EQ(record.Finishes, 1);
}

TEST_F(ProgramTest, ProgramExitCarriesItsCodeSignalAndMessageOut) {
  conversionResult = [](TextConsole&) -> Status { throw ProgramExit{3, StopRequest::Terminate, "quill: terminated"}; };
  const ProgramOutcome outcome = Run({});
  EXPECT_EQ(outcome.ExitCode, 3);
  EXPECT_EQ(outcome.Stop, StopRequest::Terminate);
  EXPECT_EQ(err.Text(), "quill: terminated\n");
  EXPECT_EQ(record.Finishes, 1);
}

TEST_F(ProgramTest, AnUnexpectedFailureIsReportedAndTheTerminalPutBack) {
  conversionResult = [](TextConsole&) -> Status { throw std::runtime_error("out of luck"); };
  const ProgramOutcome outcome = Run({"pcb"});
  EXPECT_EQ(outcome.ExitCode, 1);
  EXPECT_EQ(err.Text(), "quill: out of luck\n");
  EXPECT_EQ(record.Finishes, 1);
}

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
    quietOpens = 0;
    const ProgramOutcome outcome = Run(arguments);
    EXPECT_EQ(outcome.ExitCode, 1);  // the mode's own code, as without -q
    EXPECT_EQ(calls, mode);
    EXPECT_EQ(quietOpens, 1);
  }
  EXPECT_EQ(opens, 0);
}

TEST_F(ProgramTest, QuietLeavesTheHelpAndTheVersionAsTheyAre) {
  EXPECT_EQ(Run({"-q", "?"}).ExitCode, 0);
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(Run({"--help", "-q"}).ExitCode, 0);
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
  EXPECT_EQ(opens + quietOpens, 0);
  EXPECT_EQ(err.Text(), "quill: the setup cannot run quietly (-q)\n");
}

TEST_F(ProgramTest, AnUnknownOptionStartsNothing) {
  const ProgramOutcome outcome = Run({"pcb", "-x", "--quiet"});
  EXPECT_EQ(outcome.ExitCode, 2);
  EXPECT_EQ(calls, "");
  EXPECT_EQ(opens + quietOpens, 0);
  EXPECT_EQ(err.Text(), "quill: unknown option -x (quill --help lists the options)\n");
}

TEST_F(ProgramTest, AWordThatNamesNoModeStartsNothing) {
  for (const char* word : {"veiw", "/x", "?x", "files", "'?'"}) {
    SCOPED_TRACE(word);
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

TEST_F(ProgramTest, AMissingSettingsFileIsSaidAfterTheTerminalAndTheRunGoesOn) {
  conversionResult = [this](TextConsole&) {
    EXPECT_EQ(err.Text(), "");
    return Status{};
  };
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"pcb"}, {"-q"}}) {
    SCOPED_TRACE(testing::PrintToString(arguments));
    err.Clear();
    calls.clear();
    const ProgramOutcome outcome = Run(arguments);
    EXPECT_EQ(outcome.ExitCode, 0);
    EXPECT_FALSE(calls.empty());
    EXPECT_EQ(err.Text(), "quill: no settings file at " + services.Paths.SettingsFile.string() +
                              ", so the separators are blank lines (quill /s sets them)\n");
  }
}

// A notice (a wait for another run) goes out at once where no screen is on
// view, and waits for the terminal to be put back where one is.
TEST_F(ProgramTest, ARunsNoticeIsSaidAtOnceOnlyWithoutAScreenOnView) {
  ConfigRecord stored;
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
    EXPECT_EQ(err.Text(), notice + "quill: Cannot read FILES.BBS: " +
                              std::make_error_code(std::errc::io_error).message() + " - the list is unchanged.\n");
  }
}

// What the viewer and --stdout say comes before the warnings held for the
// end (here: no settings file), as they are said while the mode ends.
TEST_F(ProgramTest, TheViewersAndStandardOutputsLinesComeBeforeTheHeldWarnings) {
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
    EXPECT_EQ(calls, "");
    EXPECT_EQ(opens + quietOpens, 0);
    EXPECT_EQ(err.Text().rfind("quill: QUILL_ROOT names no directory: ", 0), 0u) << err.Text();
  }
  services.Paths.Root.reset();
  services.Paths.NoHome = true;
  err.Clear();
  EXPECT_EQ(Run({"pcb"}).ExitCode, 1);
  EXPECT_EQ(err.Text(), "quill: no home directory to keep the settings in: set HOME, or QUILL_ROOT to a directory\n");
  // The help and the version need no files.
  EXPECT_EQ(Run({"--version"}).ExitCode, 0);
}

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
  ConfigRecord stored;
  ASSERT_TRUE(SaveConfig(stored, services.Paths.SettingsFile).Ok());
  conversionResult = [](TextConsole&) {
    return Status{Error{"Cannot read", "/area\x1B[2J/FILES.BBS", std::make_error_code(std::errc::permission_denied)}};
  };
  EXPECT_EQ(Run({}).ExitCode, 1);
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
  services.OpenConsole = []() -> ConsoleDevices { throw std::runtime_error("no terminal description"); };
  const ProgramOutcome outcome = Run({"?"});
  EXPECT_EQ(outcome.ExitCode, 1);
  EXPECT_EQ(err.Text(), "quill: no terminal description\n");
}

}  // namespace
}  // namespace quill

/*
 * Builds a ProgramServices whose hooks record what the program does instead of converting or
 * setting up anything. Every console opened gets a new ObservedFrontend over the fixture's one
 * record, so keys queued before Run reach the program and the final screen outlives the front end
 * it destroys. The mode hooks first note what they were given and then call conversionResult or
 * setupResult, which a test may replace at any time before Run.
 */
#pragma once
// What the tests of the whole program share: services of its own, a front
// end the program may own while the test sees what it drew, and the
// standard output and error it wrote.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "config/ConfigFile.h"
#include "convert/ConversionRun.h"
#include "driver/HelpScreen.h"
#include "driver/Program.h"
#include "screen/ProgramExit.h"
#include "screen/ScreenDump.h"
#include "support/Concat.h"
#include "support/FileContent.h"
#include "support/HeadlessFrontend.h"
#include "support/MemoryOutput.h"
#include "support/ScratchDirectory.h"
#include "support/VirtualClock.h"

namespace quill::test {

// Hands the program a front end it may own and destroy, while the test
// keeps the scripted keys and sees the screen the program finished with.
class ObservedFrontend final : public Frontend {
 public:
  // Belongs to the test and is shared by the front ends of successive runs; FinalScreen is empty
  // until the first Finish and then holds the latest one.
  struct Record {
    HeadlessFrontend Keys;
    int Finishes = 0;
    std::optional<ScreenModel> FinalScreen;
  };
  // Keeps a reference only, so the record must outlive the front end.
  explicit ObservedFrontend(Record& record) : record_(record) {}
  void Present(const ScreenModel& screen) override { record_.Keys.Present(screen); }
  void Bell() override { record_.Keys.Bell(); }
  std::optional<Key> ReadKey(bool wait) override { return record_.Keys.ReadKey(wait); }
  bool HasKeyboard() const override { return record_.Keys.HasKeyboard(); }
  StopRequest TakeStopRequest() override { return record_.Keys.TakeStopRequest(); }
  void DiscardKeys() override { record_.Keys.DiscardKeys(); }
  // Copies the screen, since the test looks at it after the program has ended, and counts the
  // calls so that a missing or second finish shows.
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
    // The hooks capture this and read the members when they are called, so values a test sets
    // after construction take effect.
    services.OpenConsole = [this] {
      ++opens;
      return ConsoleDevices{std::make_unique<ObservedFrontend>(record), std::make_unique<VirtualClock>()};
    };
    services.OpenQuietConsole = [this] {
      ++quietOpens;
      return ConsoleDevices{std::make_unique<ObservedFrontend>(record), std::make_unique<VirtualClock>()};
    };
    services.RunSetup = [this](TextConsole& console, const QuillPaths& paths) {
      // Noted before setupResult runs, so a hook that throws still leaves its trace.
      calls += "setup;";
      setupSawRow1 = RowText(console.Screen(), 1);
      setupSawPaths = paths.SettingsFile;
      return ModeOutcome{setupResult(console)};
    };
    services.ConvertArea.OnScreen = [this](TextConsole& console, const Result<ConfigRecord>& config,
                                           const ConversionRequest& request, const QuillPaths&,
                                           const Area& area) -> Result<std::optional<ListCounts>> {
      // One word for each run, ended by a semicolon, so that two runs in a row read as
      // "pcb;plain;".
      calls += request.Rules.Colours() ? "pcb;" : request.Rules.Strips() ? "strip;" : "plain;";
      conversionSawCursor = console.Screen().CursorShape();
      // Holds either the separator text or, in round brackets, the reason why there were no
      // settings.
      conversionSawText = config ? std::string(config.Value().SeparatorText())
                                 : test_support::Concat({"(", config.Failure().Message(), ")"});
      conversionSawDirectory = area.Named;
      if (!noticeToSay.empty()) {
        request.Notice(noticeToSay);
        // Taken before the conversion goes on, so a test can tell a notice written at once from
        // one held back until the end.
        errAfterNotice = err.Text();
      }
      const Status converted = conversionResult(console);
      if (!converted) return converted.Failure();
      // Success is reported with counts present but left at their defaults; the tests judge the
      // run by other signs.
      return std::optional<ListCounts>(ListCounts{});
    };
    // Both paths lie in the scratch directory, and neither file is created here; a test that needs
    // settings saves them first.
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
  // Empty until a conversion has run, so it cannot be mistaken for a cursor look that was seen.
  std::optional<CursorLook> conversionSawCursor;
  std::string conversionSawText;
  std::function<int(TextConsole&)> setupResult = [](TextConsole&) { return 0; };
  // Starts as something other than the empty path, because an empty path is what a conversion in
  // the current directory reports.
  std::filesystem::path conversionSawDirectory = "unset";
  std::function<Status(TextConsole&)> conversionResult = [](TextConsole&) { return Status{}; };
  std::string noticeToSay;  // said through the request by the conversion
  std::string errAfterNotice;
};

}  // namespace quill::test

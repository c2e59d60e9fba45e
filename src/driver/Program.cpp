#include "driver/Program.h"

#include <exception>
#include <memory>
#include <ostream>

#include "config/ConfigFile.h"
#include "convert/ConversionRun.h"
#include "driver/CommandLine.h"
#include "driver/Dispatch.h"
#include "driver/HelpScreen.h"
#include "driver/ProgramOptions.h"
#include "driver/ViewCommand.h"
#include "screen/ProgramExit.h"
#include "toolkit/Banner.h"
#include "toolkit/VideoHelpers.h"

namespace quill {

namespace {

// The list is looked for in the current directory, under its bare name, so
// that messages name it as the sysop knows it.
const std::filesystem::path CurrentDirectory{};

// The console is opened only by the modes that show a screen, so that
// --version touches no terminal. Once open, it is finished exactly once.
class ConsoleSession {
 public:
  ConsoleSession(const ProgramServices& services, bool quiet) : services_(services), quiet_(quiet) {}

  TextConsole& Open() {
    if (!console_) {
      devices_ = quiet_ ? services_.OpenQuietConsole() : services_.OpenConsole();
      console_ = std::make_unique<TextConsole>(*devices_.Output, *devices_.Timer);
    }
    return *console_;
  }
  // The way out of every mode: the cursor back, then the screen left on view.
  void End() {
    if (!console_) return;
    RestoreCursor(*console_);
    Finish();
  }
  // After an interrupt or a failure: put the terminal back, nothing else.
  void Finish() {
    if (!console_ || finished_) return;
    finished_ = true;
    devices_.Output->Finish(console_->Screen());
  }

 private:
  const ProgramServices& services_;
  const bool quiet_;
  ConsoleDevices devices_;
  std::unique_ptr<TextConsole> console_;
  bool finished_ = false;
};

constexpr int UsageExitCode = 2;

int PrintVersion(std::ostream& out, std::ostream& err) {
  out << "quill " << QUILL_VERSION << '\n';
  if (out.flush()) return 0;
  err << "quill: cannot write the version\n";
  return 1;
}

}  // namespace

ProgramOutcome RunProgram(const std::vector<std::string>& arguments, const ProgramServices& services) {
  std::ostream& err = *services.Err;
  const QuillPaths& paths = services.Paths;
  const CommandLine line = ParseCommandLine(JoinCommandTail(arguments));
  const ProgramOptions options = ReadOptions(line.Options);
  // Only a conversion run is quiet; the help and the version are what was
  // asked for, and are shown as without -q.
  ConsoleSession session(services, options.Quiet && ChooseMode(line.ModeWord, options) == Mode::Conversion);
  try {
    // The failure line of the mode, for standard error once the terminal
    // is back.
    std::string failure;
    std::vector<std::string> notices;  // a run's notices, for after the terminal is back
    const auto keep = [&failure](ModeOutcome outcome) {
      failure = std::move(outcome.Failure);
      return outcome.ExitCode;
    };

    ModeActions actions;
    actions.RefuseOption = [&] {
      if (options.Unknown.empty()) {
        err << "quill: --preview works only with view (quill view [pcb] --preview [FILE])\n";
      } else {
        err << "quill: unknown option " << options.Unknown.front() << " (quill --help lists the options)\n";
      }
      return UsageExitCode;
    };
    actions.RunSetup = [&] {
      if (options.Quiet) {
        err << "quill: the setup cannot run quietly (-q)\n";
        return 1;
      }
      TextConsole& console = session.Open();
      if (!console.HasKeyboard()) {
        err << "quill: the setup needs a terminal\n";
        return 1;
      }
      DrawSetupEntryBanner(console);
      return keep(services.RunSetup(console, paths));
    };
    actions.ShowHelp = [&] {
      ShowHelpScreen(session.Open());
      return 0;
    };
    actions.ShowUsage = [&] {
      ShowUsage(session.Open(), paths);
      return 0;
    };
    actions.ShowVersion = [&] { return PrintVersion(*services.Out, err); };
    actions.RunView = [&] {
      const ViewCommand command = ParseViewCommand(arguments);
      if (!command.Problem.empty()) {
        err << "quill: " << command.Problem << '\n';
        return UsageExitCode;
      }
      // Only a preview needs the settings; plain viewing works with none.
      ConfigRecord record{};
      if (command.Request.Preview) {
        Result<ConfigRecord> loaded = LoadConfig(paths.SettingsFile);
        if (!loaded) {
          err << "quill: " << loaded.Failure().Message() << '\n';
          return 1;
        }
        record = loaded.Value();
      }
      return services.RunView(session.Open(), record, command.Request, *services.Out, err);
    };
    // Only the conversion reads the settings here (the setup reads its own);
    // the help and the version need none, so no settings file can stop them.
    actions.RunConversion = [&](bool pcbMode) {
      TextConsole& console = session.Open();
      HideCursor(console);
      ConversionRequest request{.PcbMode = pcbMode};
      // Where the run's screen is on view, its notices wait for the terminal to be put back.
      request.Notice = [&](std::string_view notice) {
        if (!console.HasKeyboard()) {
          err << "quill: " << notice << std::endl;
        } else {
          notices.emplace_back(notice);
        }
      };
      const Status converted =
          services.RunConversion(console, LoadConfig(paths.SettingsFile), request, paths, CurrentDirectory);
      if (converted) return 0;
      return keep(ModeOutcome{1, UnchangedListLine(converted.Failure())});
    };

    const int exitCode = Dispatch(line.ModeWord, options, actions);
    session.End();
    for (const std::string& notice : notices) err << "quill: " << notice << '\n';
    if (!failure.empty()) err << "quill: " << failure << '\n';
    return {exitCode, 0};
  } catch (const ProgramExit& exit) {
    session.Finish();
    if (!exit.Message.empty()) err << exit.Message << '\n';
    return {exit.ExitCode, exit.Signal};
  } catch (const std::exception& failure) {
    session.Finish();
    err << "quill: " << failure.what() << '\n';
    return {1, 0};
  }
}

}  // namespace quill

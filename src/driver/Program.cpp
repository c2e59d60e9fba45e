#include "driver/Program.h"

#include <exception>
#include <memory>
#include <ostream>

#include "config/ConfigFile.h"
#include "convert/ConversionRun.h"
#include "driver/CommandLine.h"
#include "driver/ConsoleSession.h"
#include "driver/ConversionCommand.h"
#include "driver/Dispatch.h"
#include "driver/HelpScreen.h"
#include "driver/ProgramOptions.h"
#include "driver/ViewCommand.h"
#include "platform/ShownName.h"
#include "platform/TextLines.h"
#include "screen/ProgramExit.h"
#include "toolkit/Banner.h"
#include "toolkit/VideoHelpers.h"

namespace quill {

namespace {

// The list is looked for in the current directory, under its bare name, so
// that messages name it as the sysop knows it.
const std::filesystem::path CurrentDirectory{};

constexpr int UsageExitCode = 2;

std::string MissingSettingsLine(const std::filesystem::path& settingsFile) {
  return "no settings file at " + ShownPath(settingsFile) + ", so the separators are blank lines (quill /s sets them)";
}

int PrintVersion(std::ostream& out, std::ostream& err) {
  out << "quill " << QUILL_VERSION << TextLineEnd;
  if (out.flush()) return 0;
  err << "quill: cannot write the version\n";
  return 1;
}

}  // namespace

ProgramOutcome RunProgram(const std::vector<std::string>& arguments, const ProgramServices& services) {
  std::ostream& err = *services.Err;
  const QuillPaths& paths = services.Paths;
  ReadCommand command = ReadArguments(arguments);
  TakeAreaWord(command.Line);
  const CommandLine& line = command.Line;
  const ProgramOptions& options = command.Options;
  // Only a conversion run is quiet; the help and the version are what was
  // asked for, and are shown as without -q.
  // A page or a picture is all the viewer makes then: the terminal is left alone.
  const Mode mode = ChooseMode(line.ModeWord, options);
  ConsoleSession session(services, (options.Quiet && mode == Mode::Conversion) ||
                                       (mode == Mode::View && WritesWebOutput(options)));
  try {
    // The failure line of the mode, and the warnings before it, for
    // standard error once the terminal is back.
    std::string failure;
    std::vector<std::string> warnings;
    // The modes that read the settings stop first where the files have no place.
    const auto filesUnplaced = [&] {
      const std::string problem = FilesPlaceProblem(paths);
      if (!problem.empty()) err << "quill: " << problem << '\n';
      return !problem.empty();
    };
    // A missing settings file is no error, but a run that writes blank
    // separators for it (a nightly job with another HOME) must say so.
    const auto loadSettings = [&]() -> Result<ConfigRecord> {
      Result<LoadedSettings> loaded = LoadSettings(paths.SettingsFile);
      if (!loaded) return loaded.Failure();
      if (!loaded.Value().Found) warnings.push_back(MissingSettingsLine(paths.SettingsFile));
      return loaded.Value().Record;
    };
    const auto keep = [&failure](ModeOutcome outcome) {
      failure = std::move(outcome.Failure);
      return outcome.ExitCode;
    };

    ModeActions actions;
    actions.Refuse = [&] {
      err << "quill: " << RefusalLine(line.ModeWord, options) << '\n';
      return UsageExitCode;
    };
    actions.RunSetup = [&] {
      if (options.Quiet) {
        err << "quill: the setup cannot run quietly (-q)\n";
        return 1;
      }
      if (filesUnplaced()) return 1;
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
      const ViewCommand view = ReadViewCommand(line.Words, options);
      if (!view.Problem.empty()) {
        err << "quill: " << view.Problem << '\n';
        return UsageExitCode;
      }
      // Only a preview needs the settings; plain viewing works with none.
      ConfigRecord record{};
      if (view.Request.Preview) {
        if (filesUnplaced()) return 1;
        Result<ConfigRecord> loaded = loadSettings();
        if (!loaded) {
          err << "quill: " << loaded.Failure().Message() << '\n';
          return 1;
        }
        record = loaded.Value();
      }
      return services.RunView(session.Open(), record, view.Request, *services.Out, err);
    };
    // Only the conversion reads the settings here (the setup reads its own);
    // the help and the version need none, so no settings file can stop them.
    std::vector<std::string> lines;  // for standard output, once the terminal is back
    actions.RunConversion = [&](bool pcbMode) {
      if (filesUnplaced()) return 1;
      return RunConversionCommand(ConversionContext{services, session, line, options, loadSettings, warnings, lines},
                                  pcbMode);
    };

    const int exitCode = Dispatch(line.ModeWord, options, actions);
    session.End();
    for (const std::string& printed : lines) *services.Out << printed << TextLineEnd;
    services.Out->flush();
    for (const std::string& warning : warnings) err << "quill: " << warning << '\n';
    if (!failure.empty()) err << "quill: " << failure << '\n';
    return {exitCode, StopRequest::None};
  } catch (const ProgramExit& exit) {
    session.Finish();
    if (!exit.Message.empty()) err << exit.Message << '\n';
    return {exit.ExitCode, exit.Stop};
  } catch (const std::exception& failure) {
    session.Finish();
    err << "quill: " << ShownName(failure.what()) << '\n';
    return {1, StopRequest::None};
  }
}

}  // namespace quill

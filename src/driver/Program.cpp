#include "driver/Program.h"

#include <exception>
#include <memory>
#include <optional>

#include "config/ConfigFile.h"
#include "convert/ConversionRun.h"
#include "driver/CommandLine.h"
#include "driver/ConsoleSession.h"
#include "driver/ConversionCommand.h"
#include "driver/Dispatch.h"
#include "driver/HelpScreen.h"
#include "driver/ProgramOptions.h"
#include "driver/ProgramReport.h"
#include "driver/SiteCommand.h"
#include "driver/ViewCommand.h"
#include "platform/ShownName.h"
#include "platform/TextLines.h"
#include "screen/ProgramExit.h"
#include "toolkit/Banner.h"
#include "toolkit/VideoHelpers.h"

namespace quill {

namespace {

constexpr int UsageExitCode = 2;

std::string MissingSettingsLine(const std::filesystem::path& settingsFile) {
  return "no settings file at " + ShownPath(settingsFile) + ", so the separators are blank lines (quill /s sets them)";
}

ModeOutcome PrintVersion(OutputWriter& out) {
  if (out.Write("quill " QUILL_VERSION + std::string(TextLineEnd)).Ok() && out.Flush().Ok()) return {};
  return FailedOutcome(1, "cannot write the version");
}

}  // namespace

ProgramOutcome RunProgram(const std::vector<std::string>& arguments, const ProgramServices& services) {
  ProgramReport report(*services.Err);
  OutputWriter& out = *services.Out;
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
                                       (mode == Mode::View && WritesWebOutput(options)) || mode == Mode::Site);
  try {
    // The modes that read the settings stop first where the files have no place.
    const auto unplaced = [&]() -> std::optional<ModeOutcome> {
      const std::string problem = FilesPlaceProblem(paths);
      if (problem.empty()) return std::nullopt;
      return FailedOutcome(1, problem);
    };
    // A missing settings file is no error, but a run that writes blank
    // separators for it (a nightly job with another HOME) must say so.
    const auto loadSettings = [&]() -> Result<ConfigRecord> {
      Result<LoadedSettings> loaded = LoadSettings(paths.SettingsFile);
      if (!loaded) return loaded.Failure();
      if (!loaded.Value().Found) report.Hold(MissingSettingsLine(paths.SettingsFile));
      return loaded.Value().Record;
    };

    ModeActions actions;
    actions.Refuse = [&] { return FailedOutcome(UsageExitCode, RefusalLine(line.ModeWord, options)); };
    actions.RunSetup = [&]() -> ModeOutcome {
      if (options.Quiet) return FailedOutcome(1, "the setup cannot run quietly (-q)");
      if (std::optional<ModeOutcome> refused = unplaced()) return *refused;
      TextConsole& console = session.Open();
      if (!console.HasKeyboard()) return FailedOutcome(1, "the setup needs a terminal");
      DrawSetupEntryBanner(console);
      return services.RunSetup(console, paths);
    };
    actions.ShowHelp = [&] {
      ShowHelpScreen(session.Open());
      return ModeOutcome{};
    };
    actions.ShowUsage = [&] {
      ShowUsage(session.Open(), paths);
      return ModeOutcome{};
    };
    actions.ShowVersion = [&] { return PrintVersion(out); };
    actions.RunView = [&]() -> ModeOutcome {
      const ViewCommand view = ReadViewCommand(line.Words, options);
      if (!view.Problem.empty()) return FailedOutcome(UsageExitCode, view.Problem);
      // Only a preview needs the settings; plain viewing works with none.
      ConfigRecord record{};
      if (view.Request.Preview) {
        if (std::optional<ModeOutcome> refused = unplaced()) return *refused;
        Result<ConfigRecord> loaded = loadSettings();
        if (!loaded) return FailedOutcome(1, loaded.Failure().Message());
        record = loaded.Value();
      }
      const ModeNotice notice = [&report](std::string_view said) { report.Say(said); };
      // The viewer's lines go out as it ends, before the terminal is put
      // back and before the warnings held for then.
      return report.SayNow(services.RunView(session.Open(), record, view.Request, out, notice));
    };
    // Only the conversion reads the settings here (the setup reads its own);
    // the help and the version need none, so no settings file can stop them.
    std::vector<std::string> lines;  // for standard output, once the terminal is back
    actions.RunConversion = [&](bool pcbMode) -> ModeOutcome {
      if (std::optional<ModeOutcome> refused = unplaced()) return *refused;
      return RunConversionCommand(ConversionContext{services, session, line, options, loadSettings, report, lines},
                                  pcbMode);
    };

    // A site is files only: no screen, no settings (the lists are drawn as they are).
    actions.RunSite = [&] { return RunSiteCommand(line.Words, options, lines); };

    const ModeOutcome outcome = Dispatch(line.ModeWord, options, actions);
    session.End();
    // The areas' lines stand beside the run's outcome: one that cannot be
    // written changes neither the lists nor the exit code.
    for (const std::string& printed : lines) static_cast<void>(out.Write(printed + std::string(TextLineEnd)));
    static_cast<void>(out.Flush());
    // Standard error last, so a log or a loop over areas keeps it: the
    // warnings held while the screen was up, then the mode's own lines.
    report.SayHeld(outcome);
    return {outcome.ExitCode, StopRequest::None};
  } catch (const ProgramExit& exit) {
    session.Finish();
    if (!exit.Message.empty()) report.SayAsIs(exit.Message);
    return {exit.ExitCode, exit.Stop};
  } catch (const std::exception& failure) {
    session.Finish();
    report.Say(ShownName(failure.what()));
    return {1, StopRequest::None};
  }
}

}  // namespace quill

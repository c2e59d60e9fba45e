#include "driver/Program.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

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

// What every mode of one run may use.
struct RunContext {
  const ProgramServices& Services;
  ProgramReport& Report;
  ConsoleSession& Session;
  const CommandLine& Line;
  const ProgramOptions& Options;
  std::vector<std::string>& Lines;  // for standard output, once the terminal is back
};

std::string MissingSettingsLine(const std::filesystem::path& settingsFile) {
  return "no settings file at " + ShownPath(settingsFile) + ", so the separators are blank lines (quill /s sets them)";
}

// The modes that read the settings stop first where the files have no place.
std::optional<ModeOutcome> Unplaced(const QuillPaths& paths) {
  const std::string problem = FilesPlaceProblem(paths);
  if (problem.empty()) return std::nullopt;
  return FailedOutcome(1, problem);
}

// A missing settings file is no error, but a run that writes blank
// separators for it (a nightly job with another HOME) must say so; a run
// with no list to convert has nothing to warn of.
class RunSettings {
 public:
  RunSettings(const QuillPaths& paths, ProgramReport& report) : paths_(paths), report_(report) {}

  Result<ConfigRecord> Load() {
    Result<LoadedSettings> loaded = LoadSettings(paths_.SettingsFile);
    if (!loaded) return loaded.Failure();
    missing_ = !loaded.Value().Found;
    return loaded.Value().Record;
  }
  // A list was converted (or shown converted) with what Load gave.
  void Used() {
    if (std::exchange(missing_, false)) report_.Hold(MissingSettingsLine(paths_.SettingsFile));
  }

 private:
  const QuillPaths& paths_;
  ProgramReport& report_;
  bool missing_ = false;
};

ModeOutcome Refuse(const RunContext& run) {
  return FailedOutcome(UsageExitCode, RefusalLine(run.Line.ModeWord, run.Options));
}

ModeOutcome StartSetup(const RunContext& run) {
  if (run.Options.Quiet) return FailedOutcome(1, "the setup cannot run quietly (-q)");
  if (std::optional<ModeOutcome> refused = Unplaced(run.Services.Paths)) return *refused;
  TextConsole& console = run.Session.Open();
  if (!console.HasKeyboard()) return FailedOutcome(1, "the setup needs a terminal");
  DrawSetupEntryBanner(console);
  return run.Services.RunSetup(console, run.Services.Paths);
}

ModeOutcome ShowHelp(const RunContext& run) {
  ShowHelpScreen(run.Session.Open());
  return {};
}

// Text for standard output as this system ends its lines.
ModeOutcome PrintText(const RunContext& run, std::string_view text, std::string_view what) {
  OutputWriter& out = *run.Services.Out;
  if (out.Write(WithTextLineEnds(text)).Ok() && out.Flush().Ok()) return {};
  return FailedOutcome(1, "cannot write the " + std::string(what));
}

// Plain text rather than a screen: longer than 25 rows, and for a pager or grep.
ModeOutcome PrintUsage(const RunContext& run) { return PrintText(run, UsageText(run.Services.Paths), "help"); }

ModeOutcome PrintVersion(const RunContext& run) { return PrintText(run, "quill " QUILL_VERSION "\n", "version"); }

ModeOutcome StartView(const RunContext& run) {
  const ViewCommand view = ReadViewCommand(run.Line.Words, run.Options);
  if (!view.Problem.empty()) return FailedOutcome(UsageExitCode, view.Problem);
  // Only a preview needs the settings; plain viewing works with none.
  ConfigRecord record{};
  if (view.Request.Preview) {
    if (std::optional<ModeOutcome> refused = Unplaced(run.Services.Paths)) return *refused;
    RunSettings settings(run.Services.Paths, run.Report);
    Result<ConfigRecord> loaded = settings.Load();
    if (!loaded) return FailedOutcome(1, loaded.Failure().Message());
    settings.Used();
    record = loaded.Value();
  }
  ProgramReport& report = run.Report;
  const ModeNotice notice = [&report](std::string_view said) { report.Say(said); };
  // The viewer's lines go out as it ends, before the terminal is put
  // back and before the warnings held for then.
  return report.SayNow(run.Services.RunView(run.Session.Open(), record, view.Request, *run.Services.Out, notice));
}

// Only the conversion reads the settings here (the setup reads its own);
// the help and the version need none, so no settings file can stop them.
ModeOutcome StartConversion(const RunContext& run, ListPass pass) {
  if (std::optional<ModeOutcome> refused = Unplaced(run.Services.Paths)) return *refused;
  RunSettings settings(run.Services.Paths, run.Report);
  return RunConversionCommand(ConversionContext{run.Services, run.Session, run.Line, run.Options,
                                                [&settings] { return settings.Load(); },
                                                [&settings] { settings.Used(); }, run.Report, run.Lines},
                              pass);
}

// A site is files only: no screen, no settings (the lists are drawn as they are).
ModeOutcome StartSite(const RunContext& run) { return RunSiteCommand(run.Line.Words, run.Options, run.Lines); }

ModeOutcome RunMode(Mode mode, const RunContext& run) {
  switch (mode) {
    case Mode::BadOption:
    case Mode::BadWord:
      return Refuse(run);
    case Mode::Usage:
      return PrintUsage(run);
    case Mode::Version:
      return PrintVersion(run);
    case Mode::Setup:
      return StartSetup(run);
    case Mode::Help:
      return ShowHelp(run);
    case Mode::View:
      return StartView(run);
    case Mode::Site:
      return StartSite(run);
    case Mode::Conversion:
      break;
  }
  return StartConversion(run, PassOfWord(run.Line.ModeWord));
}

}  // namespace

ProgramOutcome RunProgram(const std::vector<std::string>& arguments, const ProgramServices& services) {
  ProgramReport report(*services.Err);
  OutputWriter& out = *services.Out;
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
    std::vector<std::string> lines;
    const ModeOutcome outcome = RunMode(mode, RunContext{services, report, session, line, options, lines});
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

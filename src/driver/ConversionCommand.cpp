/*
 * Gathers the areas a conversion is to run over, checks them together and hands them to RunBoard,
 * or writes a single one to standard output. The checks come before a console is opened or a list
 * touched, so areas that are refused end the run with code 2 and nothing changed. Settings come
 * through the context: standard output stops when they cannot be loaded, while a board run passes
 * the failed result on to RunBoard. TakeAreaWord belongs before the mode is chosen, because it can
 * move the first word from the mode to the areas.
 */
#include "driver/ConversionCommand.h"

#include <filesystem>
#include <thread>

#include "convert/AreaList.h"
#include "convert/engine/ListPreview.h"
#include "driver/BoardRun.h"
#include "driver/Dispatch.h"
#include "platform/ProcessEnvironment.h"
#include "platform/RegularFile.h"
#include "platform/ShownName.h"
#include "platform/StandardInput.h"
#include "platform/Utf8Path.h"
#include "toolkit/VideoHelpers.h"

namespace quill {

namespace {

constexpr int UsageExitCode = 2;

// The areas of the command line, then those of the areas file.
Result<std::vector<std::filesystem::path>> NamedAreas(const ConversionContext& context) {
  std::vector<std::filesystem::path> named;
  for (const std::string& word : context.Line.Words) named.push_back(PathFromUtf8(word));
  if (!context.Options.AreasFile) return named;
  const std::string& file = *context.Options.AreasFile;
  // A "-" stands for standard input, and its names are then read as console bytes instead of file
  // bytes.
  const bool piped = file == "-";
  const Result<std::string> text = piped ? ReadStandardInput() : ReadWholeFile(PathFromUtf8(file));
  if (!text) return text.Failure();
  for (std::filesystem::path& path : ReadAreaLines(text.Value(), piped ? NameBytesFrom::Console : NameBytesFrom::File))
    named.push_back(std::move(path));
  return named;
}

ConversionRequest RequestOf(const ConversionContext& context, bool pcbMode) {
  ConversionRequest request{.PcbMode = pcbMode, .LockWait = std::chrono::seconds(context.Options.WaitSeconds)};
  request.Entries = context.Options.NameEntries ? EntryLayout::Name : EntryLayout::Counter;
  request.Backup = context.Options.Backup;
  return request;
}

ModeOutcome ToStandardOutput(const ConversionContext& context, const Area& area, bool pcbMode) {
  const Result<ConfigRecord> settings = context.LoadSettings();
  if (!settings) return FailedOutcome(1, settings.Failure().Message());
  if (area.NotRegular) return FailedOutcome(1, ShownPath(*area.NotRegular) + " is not a regular file");
  // An area without a list is no failure: the code stays 0 and the line says so. An unnamed area
  // is shown as ".".
  if (!area.List) return ModeOutcome{0, {"no list in " + ShownPath(area.Named.empty() ? "." : area.Named)}};
  context.SettingsUsed();
  const ConversionRequest request = RequestOf(context, pcbMode);
  const Result<ListCounts> written =
      WriteConvertedList(*area.List, settings.Value(), ListRules{pcbMode, request.Entries}, StandardOutputFile());
  if (!written) return FailedOutcome(1, written.Failure().Message());
  return {};
}

int Jobs(const ProgramOptions& options) {
  if (options.Jobs > 0) return options.Jobs;
  // hardware_concurrency may return 0 when the count is unknown, so at least one job is kept.
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

void TakeAreaWord(CommandLine& line) {
  if (line.ModeWord.empty() || NamesAMode(line.ModeWord)) return;
  std::error_code error;
  // symlink_status does not follow a link, so a dangling link still counts as an area and goes on
  // to the area checks. Only a path that is surely absent stays a mode word; a status that cannot
  // be read counts as present.
  if (std::filesystem::symlink_status(PathFromUtf8(line.ModeWord), error).type() ==
      std::filesystem::file_type::not_found)
    return;
  // For "quill a b" the mode word is "a" and the words are {"b"}; the insertion at the front
  // restores the order {"a", "b"}. The emptied mode word then picks a plain conversion.
  line.Words.insert(line.Words.begin(), line.ModeWord);
  line.ModeWord.clear();
}

ModeOutcome RunConversionCommand(const ConversionContext& context, bool pcbMode) {
  const Result<std::vector<std::filesystem::path>> named = NamedAreas(context);
  if (!named) return FailedOutcome(UsageExitCode, named.Failure().Message());
  if (named.Value().empty() && context.Options.AreasFile) {
    // The current directory stands in only where no area was asked for.
    return ModeOutcome{0, {"no areas in " + ShownName(*context.Options.AreasFile) + ": nothing to convert"}};
  }
  const AreaCheck check = CheckAreas(named.Value());
  // One refused area stops them all, before the settings are loaded.
  if (!check.Refusal.empty()) return FailedOutcome(UsageExitCode, check.Refusal + " - nothing was converted");
  const bool several = check.Areas.size() > 1;
  if (context.Options.Stdout) {
    if (several) {
      return FailedOutcome(UsageExitCode, "--stdout takes one area, not " + std::to_string(check.Areas.size()));
    }
    // Said before the warnings held for the end (a missing settings file).
    return context.Report.SayNow(ToStandardOutput(context, check.Areas.front(), pcbMode));
  }

  const Result<ConfigRecord> settings = context.LoadSettings();
  // Quieten can judge only an open console, hence this first call. It may destroy that console and
  // open a quiet one, so the reference is taken from the second Open; one kept from here could
  // dangle.
  context.Session.Open();
  if (several) context.Session.Quieten();
  TextConsole& console = context.Session.Open();
  HideCursor(console);
  BoardRequest board{RequestOf(context, pcbMode), !named.Value().empty(), false, 1};
  // -q silences the lines even with --verbose. Otherwise --verbose asks for them, or several areas
  // without a keyboard do, since no screen shows their results then.
  board.Lines = !context.Options.Quiet && (context.Options.Verbose || (several && !console.HasKeyboard()));
  board.Quiet = context.Options.Quiet;
  // With a keyboard the count stays 1, because the areas take turns on one screen.
  if (!console.HasKeyboard()) board.Jobs = Jobs(context.Options);
  // Where the run's screen is on view, its notices wait for the terminal to be put back.
  board.Conversion.Notice = [&context, &console](std::string_view notice) {
    if (!console.HasKeyboard()) {
      context.Report.Say(notice);
    } else {
      // The notice is only a view, so text held for later needs its own copy.
      context.Report.Hold(std::string(notice));
    }
  };
  BoardReport report =
      RunBoard(console, settings, board, context.Services.Paths, check.Areas, context.Services.ConvertArea);
  for (std::string& line : report.Lines) context.Lines.push_back(std::move(line));
  if (report.Converted) context.SettingsUsed();
  return ModeOutcome{report.ExitCode, std::move(report.Warnings)};
}

}  // namespace quill

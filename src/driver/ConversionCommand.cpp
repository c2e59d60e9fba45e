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
  const Result<std::string> text = file == "-" ? ReadStandardInput() : ReadWholeFile(PathFromUtf8(file));
  if (!text) return text.Failure();
  for (std::filesystem::path& path : ReadAreaLines(text.Value())) named.push_back(std::move(path));
  return named;
}

ConversionRequest RequestOf(const ConversionContext& context, bool pcbMode) {
  ConversionRequest request{.PcbMode = pcbMode, .LockWait = std::chrono::seconds(context.Options.WaitSeconds)};
  request.Entries = context.Options.NameEntries ? EntryLayout::Name : EntryLayout::Counter;
  request.Backup = context.Options.Backup;
  return request;
}

int ToStandardOutput(const ConversionContext& context, const Area& area, bool pcbMode) {
  const Result<ConfigRecord> settings = context.LoadSettings();
  std::ostream& err = *context.Services.Err;
  if (!settings) {
    err << "quill: " << settings.Failure().Message() << '\n';
    return 1;
  }
  if (!area.List) {
    err << "quill: no list in " << ShownPath(area.Named.empty() ? "." : area.Named) << '\n';
    return 0;
  }
  const ConversionRequest request = RequestOf(context, pcbMode);
  const Result<ListCounts> written =
      WriteConvertedList(*area.List, settings.Value(), ListRules{pcbMode, request.Entries}, StandardOutputFile());
  if (!written) {
    err << "quill: " << written.Failure().Message() << '\n';
    return 1;
  }
  return 0;
}

int Jobs(const ProgramOptions& options) {
  if (options.Jobs > 0) return options.Jobs;
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

void TakeAreaWord(CommandLine& line) {
  if (line.ModeWord.empty() || NamesAMode(line.ModeWord)) return;
  std::error_code error;
  if (std::filesystem::symlink_status(PathFromUtf8(line.ModeWord), error).type() ==
      std::filesystem::file_type::not_found)
    return;
  line.Words.insert(line.Words.begin(), line.ModeWord);
  line.ModeWord.clear();
}

int RunConversionCommand(const ConversionContext& context, bool pcbMode) {
  std::ostream& err = *context.Services.Err;
  const Result<std::vector<std::filesystem::path>> named = NamedAreas(context);
  if (!named) {
    err << "quill: " << named.Failure().Message() << '\n';
    return UsageExitCode;
  }
  if (named.Value().empty() && context.Options.AreasFile) {
    // The current directory stands in only where no area was asked for.
    context.Warnings.push_back("no areas in " + ShownName(*context.Options.AreasFile) + ": nothing to convert");
    return 0;
  }
  const AreaCheck check = CheckAreas(named.Value());
  if (!check.Refusal.empty()) {
    err << "quill: " << check.Refusal << " - nothing was converted\n";
    return UsageExitCode;
  }
  const bool several = check.Areas.size() > 1;
  if (context.Options.Stdout) {
    if (several) {
      err << "quill: --stdout takes one area, not " << check.Areas.size() << '\n';
      return UsageExitCode;
    }
    return ToStandardOutput(context, check.Areas.front(), pcbMode);
  }

  const Result<ConfigRecord> settings = context.LoadSettings();
  context.Session.Open();
  if (several) context.Session.Quieten();
  TextConsole& console = context.Session.Open();
  HideCursor(console);
  BoardRequest board{RequestOf(context, pcbMode), !named.Value().empty(), false, 1};
  board.Lines = !context.Options.Quiet && (context.Options.Verbose || (several && !console.HasKeyboard()));
  if (!console.HasKeyboard()) board.Jobs = Jobs(context.Options);
  // Where the run's screen is on view, its notices wait for the terminal to be put back.
  board.Conversion.Notice = [&context, &console, &err](std::string_view notice) {
    if (!console.HasKeyboard()) {
      err << "quill: " << notice << std::endl;
    } else {
      context.Warnings.emplace_back(notice);
    }
  };
  BoardReport report =
      RunBoard(console, settings, board, context.Services.Paths, check.Areas, context.Services.ConvertArea);
  for (std::string& line : report.Lines) context.Lines.push_back(std::move(line));
  for (std::string& warning : report.Warnings) context.Warnings.push_back(std::move(warning));
  return report.ExitCode;
}

}  // namespace quill

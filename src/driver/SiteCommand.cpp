#include "driver/SiteCommand.h"

#include <thread>

#include "convert/AreaList.h"
#include "driver/Dispatch.h"
#include "platform/RegularFile.h"
#include "platform/ShownName.h"
#include "platform/StandardInput.h"
#include "platform/Utf8Path.h"
#include "site/SiteRun.h"

namespace quill {

namespace {

constexpr int FailureExitCode = 1;
constexpr int UsageExitCode = 2;

struct NamedAreas {
  std::vector<TitledAreaLine> Areas;
  bool FromFile = false;
};

// The areas of the command line, then those of the areas file.
Result<NamedAreas> ReadNamedAreas(const std::vector<std::string>& words, const ProgramOptions& options) {
  NamedAreas named;
  for (const std::string& word : words) named.Areas.push_back({PathFromUtf8(word), {}});
  if (!options.AreasFile) return named;
  named.FromFile = true;
  const std::string& file = *options.AreasFile;
  const bool piped = file == "-";
  const Result<std::string> text = piped ? ReadStandardInput() : ReadWholeFile(PathFromUtf8(file));
  if (!text) return text.Failure();
  for (TitledAreaLine& area : ReadTitledAreaLines(text.Value(), piped ? NameBytesFrom::Console : NameBytesFrom::File))
    named.Areas.push_back(std::move(area));
  return named;
}

// The areas checked one by one: a site only reads the lists, so one that
// is missing or no text is said and left out, and the rest still make the
// site. The same list named twice is one area, with the first title given.
std::vector<SiteArea> CheckSiteAreas(const NamedAreas& named, std::vector<std::string>& warnings) {
  std::vector<std::filesystem::path> usable;
  std::vector<const TitledAreaLine*> lines;
  for (const TitledAreaLine& area : named.Areas) {
    const AreaCheck alone = CheckAreas({area.Path});
    if (!alone.Refusal.empty()) {
      warnings.push_back(alone.Refusal + " - left out of the site");
      continue;
    }
    usable.push_back(area.Path);
    lines.push_back(&area);
  }
  std::vector<SiteArea> areas;
  // The current directory stands in only where no area was asked for.
  if (usable.empty() && (named.FromFile || !named.Areas.empty())) return areas;
  const AreaCheck check = CheckAreas(usable);
  std::size_t line = 0;
  for (const Area& area : check.Areas) {
    while (line < lines.size() && lines[line]->Path != area.Named) ++line;
    const std::string title = line < lines.size() ? lines[line]->Title : std::string();
    areas.push_back({area.Named, area.List, title});
  }
  return areas;
}

int Jobs(const ProgramOptions& options) {
  if (options.Jobs > 0) return options.Jobs;
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

ModeOutcome RunSiteCommand(const std::vector<std::string>& words, const ProgramOptions& options,
                           std::vector<std::string>& summary) {
  if (words.empty()) {
    return FailedOutcome(UsageExitCode, "site needs the folder to write the site into (quill site OUT [AREA...])");
  }
  SiteRequest request;
  request.Out = PathFromUtf8(words.front());
  std::vector<std::string> areaWords(words.begin() + 1, words.end());
  // "pcb" only right after OUT: later, it is an area.
  if (!areaWords.empty() && IsPcbWord(areaWords.front())) {
    request.PcbMode = true;
    areaWords.erase(areaWords.begin());
  }
  if (options.Title) request.BoardTitle = *options.Title;
  request.Entries = options.Entries;
  request.Jobs = Jobs(options);

  const Result<NamedAreas> named = ReadNamedAreas(areaWords, options);
  if (!named) return FailedOutcome(UsageExitCode, named.Failure().Message());
  ModeOutcome outcome;
  const std::vector<SiteArea> areas = CheckSiteAreas(named.Value(), outcome.Lines);
  if (!outcome.Lines.empty()) outcome.ExitCode = FailureExitCode;

  SiteReport report = RunSite(request, areas);
  outcome.ExitCode = std::max(outcome.ExitCode, report.ExitCode);
  for (std::string& line : report.Warnings) outcome.Lines.push_back(std::move(line));
  if (!report.Summary.empty() && !options.Quiet) summary.push_back(std::move(report.Summary));
  return outcome;
}

}  // namespace quill

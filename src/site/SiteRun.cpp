/*
 * Runs one whole build of the site: opens the output folder, plans a page for each area that has a
 * list, makes the pages on several threads, then writes the shared files and clears out old ones.
 * MakeArea returns an AreaOutcome rather than touching the report, so the report, the tally and
 * the index are filled by one thread, in the order the areas were named. A list that fails costs
 * just its own area and sets the exit code; a failure in the folder or a shared file ends the run.
 * What Tally keeps is what Finish leaves in place.
 */
#include "site/SiteRun.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "config/ConfigRecord.h"
#include "convert/engine/BlockSource.h"
#include "convert/engine/EntryLayout.h"
#include "convert/engine/LayoutSurvey.h"
#include "platform/FilePlace.h"
#include "platform/FileVersion.h"
#include "platform/RegularFile.h"
#include "platform/ShownName.h"
#include "platform/Utf8Path.h"
#include "site/AreaPage.h"
#include "site/PageNames.h"
#include "site/SearchScript.h"
#include "site/SiteFolder.h"
#include "site/SiteIndex.h"
#include "site/SiteStyle.h"

namespace quill {

namespace fs = std::filesystem;

namespace {

constexpr int FailureExitCode = 1;
constexpr int RefusedExitCode = 2;
constexpr std::string_view AreasFolder = "areas";
constexpr std::string_view FontsFolder = "fonts";
// Lies in FontsFolder, so the two names must change together: Prepare makes that folder, and Put
// is given this path.
constexpr std::string_view FontLicenceFile = "fonts/copyright";
constexpr std::string_view IndexFile = "index.html";
constexpr std::string_view StyleFile = "site.css";
constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;

struct Planned {
  // Points into the vector passed to RunSite, which outlives the plan.
  const SiteArea* Area = nullptr;
  std::string Page;   // "areas/games.html"
  std::string Title;  // UTF-8
};

// What became of one area's list.
struct AreaOutcome {
  std::optional<IndexedArea> Indexed;  // nothing: the list could not be read or its page written
  std::string SearchEntries;
  // Set whenever Indexed is; RunSite tests Indexed alone and then reads this.
  std::optional<PutFile> Page;
  std::string Failure;
};

AreaOutcome Failed(const Error& failure) { return {std::nullopt, {}, std::nullopt, failure.Message()}; }

// Opens the list once and takes its version and its bytes from that descriptor, so the size and
// date shown belong to the file that was read, even if another is renamed over it meanwhile. Put
// comes after every step on the list that can fail, so a failed list leaves the old page
// untouched.
AreaOutcome MakeArea(const SiteRequest& request, const SiteFolder& folder, const Planned& planned) {
  const fs::path& list = *planned.Area->List;
  Result<FileDescriptor> opened = OpenRegularFile(list);
  if (!opened) return Failed(opened.Failure());
  const NamedFile file{std::move(opened).Value(), list};
  const Result<FileVersion> version = VersionOf(file.Descriptor, list);
  if (!version) return Failed(version.Failure());
  DescriptorBlocks rest(file);
  // The layout as a conversion would choose it, from the list's first bytes.
  Result<std::string> start = ReadUpTo(file.Descriptor, list, LayoutSurvey::Window);
  if (!start) return Failed(start.Failure());
  // A layout the request asks for wins over the one surveyed from the first bytes.
  const EntryLayout entries =
      AskedLayout(request.Entries)
          .value_or(SurveyListStart(start.Value(), MakeSeparatorRules(ConfigRecord{}, EntryLayout::Counter, false)));
  // The bytes read for the survey are put back in front of the rest, so the layout sees the list
  // from its start.
  PrefixedBlocks blocks(std::move(start).Value(), rest);
  const Result<LaidOutList> laidOut = LayOutList(blocks, ListLayoutOptions{request.PcbMode, entries, request.RowLimit});
  if (!laidOut) return Failed(laidOut.Failure());
  const AreaPageText page = MakeAreaPage(laidOut.Value(), request.BoardTitle, planned.Title);
  Result<PutFile> put = folder.Put(planned.Page, page.Html);
  if (!put) return Failed(put.Failure());
  const std::int64_t modified = version.Value().ModifiedNanoseconds;
  // A negative size is held at 0, as the cast would turn it into a huge number. The date rounds
  // down to whole seconds: 1500000000 nanoseconds give 1, and -1 gives -1.
  IndexedArea indexed{planned.Title, planned.Page, page.Entries.size(),
                      static_cast<std::uint64_t>(std::max<std::int64_t>(version.Value().Size, 0)),
                      modified / NanosecondsPerSecond - (modified % NanosecondsPerSecond < 0 ? 1 : 0)};
  return {std::move(indexed), SearchEntries(page.Entries), std::move(put).Value(), {}};
}

// Every area's list, several at once where asked: each outcome in its
// area's place, so the index keeps the order named.
std::vector<AreaOutcome> MakeAreas(const SiteRequest& request, const SiteFolder& folder,
                                   const std::vector<Planned>& planned) {
  // Sized before any thread starts: each worker assigns to elements of its own and the vector does
  // not grow, so no lock is needed.
  std::vector<AreaOutcome> outcomes(planned.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    // fetch_add hands each index to one worker. A worker that finishes early takes the next area,
    // and the first index past the end stops it.
    for (std::size_t at; (at = next.fetch_add(1)) < planned.size();) {
      outcomes[at] = MakeArea(request, folder, planned[at]);
    }
  };
  // Zero or negative Jobs count as 1, and there are no more workers than areas: 8 jobs for 3 areas
  // make 3 workers.
  const std::size_t workers =
      std::min<std::size_t>(static_cast<std::size_t>(std::max(request.Jobs, 1)), planned.size());
  std::vector<std::jthread> threads;
  // Starts at 1 because the calling thread is a worker too: 3 workers are two threads and the call
  // below. With no areas no thread starts, and that call returns at once.
  for (std::size_t worker = 1; worker < workers; ++worker) threads.emplace_back(work);
  work();
  return outcomes;
}

struct FontFiles {
  std::string Font;
  std::string Licence;
};

// Both files or neither: the font is not put on the site without its licence text.
std::optional<FontFiles> ReadFont(const SiteFont& font) {
  Result<std::string> file = ReadWholeFile(font.File);
  Result<std::string> licence = ReadWholeFile(font.Licence);
  if (!file || !licence) return std::nullopt;
  return FontFiles{std::move(file).Value(), std::move(licence).Value()};
}

// Gathers the records for Finish and the figures for the summary. RunSite also adds records to
// kept directly, for pages left as they were; those count as neither written nor unchanged.
class Tally {
 public:
  void Count(const PutFile& put) {
    (put.Written ? written_ : unchanged_) += 1;
    kept.push_back(put.Record);
  }
  std::string Text(const fs::path& out, std::size_t areas, std::size_t removed) const {
    return ShownPath(out) + ": " + std::to_string(areas) + (areas == 1 ? " area, " : " areas, ") +
           std::to_string(written_) + " files written, " + std::to_string(unchanged_) + " unchanged, " +
           std::to_string(removed) + " removed";
  }
  std::vector<ManifestRecord> kept;

 private:
  std::size_t written_ = 0;
  std::size_t unchanged_ = 0;
};

}  // namespace

SiteFont SystemFont() { return {"/usr/share/fonts/pc/Px_IBM_VGA8.ttf", "/usr/share/doc/fonts-pc/copyright"}; }

std::string AreaName(const SiteArea& area) {
  // The list itself was named, not its folder, so the area takes the file's name.
  if (area.List && !area.Named.empty() && area.List->filename() == area.Named.filename())
    return PathToUtf8(area.Named.filename());
  // The name as the sysop gave it, made absolute from the current
  // directory: a folder reached through a link keeps the link's name.
  fs::path named = area.Named;
  if (!named.is_absolute()) {
    // If the current directory cannot be found, the name stays relative and is used as given.
    const Result<FilePlace> here = FilePlace::Find({}, ErrorAction::Read);
    if (here) named = here.Value().Resolved() / named;
  }
  // Works on the text alone and follows no link. With the current directory /bbs/games, "."
  // becomes /bbs/games/, which has no file name after its last slash, so the step below goes up to
  // /bbs/games and the name is "games".
  named = named.lexically_normal();
  if (!named.has_filename()) named = named.parent_path();
  return PathToUtf8(named.filename());
}

SiteReport RunSite(const SiteRequest& request, const std::vector<SiteArea>& areas) {
  SiteReport report;
  // Ends the run with the warnings gathered so far and no summary.
  const auto stopped = [&report](const Error& failure) {
    report.Warnings.push_back(failure.Message());
    report.ExitCode = FailureExitCode;
    return report;
  };
  const Result<SiteFolderCheck> opened = SiteFolder::Open(request.Out);
  if (!opened) return stopped(opened.Failure());
  // Checked before Folder is used, which is null on a refusal. The separate exit code tells a
  // refused folder from a failed run.
  if (!opened.Value().Refusal.empty()) return {RefusedExitCode, {opened.Value().Refusal}, {}};
  const SiteFolder& folder = *opened.Value().Folder;

  PageNames pageNames;
  std::vector<Planned> planned;
  for (const SiteArea& area : areas) {
    const std::string name = AreaName(area);
    if (!area.List) {
      // Not a failure: the exit code stays as it is. Nothing is kept for the area, so a page an
      // earlier run recorded for it is removed by Finish.
      report.Warnings.push_back("no list in " + ShownPath(area.Named.empty() ? "." : area.Named) + ": no page");
      continue;
    }
    planned.push_back(
        {&area, std::string(AreasFolder) + "/" + pageNames.Next(name), area.Title.empty() ? name : area.Title});
  }
  const std::optional<FontFiles> font = ReadFont(request.Font);
  // A missing font is a warning too. Its files are then not kept, and Finish removes those of an
  // earlier run.
  if (!font) {
    report.Warnings.push_back("no VGA font at " + ShownPath(request.Font.File) +
                              " (the fonts-pc package): the pages fall back to the reader's own fonts");
  }

  // Must name every path given to Put further down; a new kind of file needs its name here, or a
  // run stopped half way leaves it unlisted.
  std::vector<std::string> names{std::string(IndexFile), std::string(StyleFile), std::string(SearchScriptFile),
                                 std::string(SearchIndexFile)};
  for (const Planned& page : planned) names.push_back(page.Page);
  if (font) {
    names.push_back(std::string(SiteFontFile));
    names.push_back(std::string(FontLicenceFile));
  }
  std::vector<std::string> folders{std::string(AreasFolder)};
  if (font) folders.emplace_back(FontsFolder);
  // Comes before the first page is made, since the workers write into the areas folder at once.
  if (Status prepared = opened.Value().Folder->Prepare(folders, names); !prepared) return stopped(prepared.Failure());

  Tally tally;
  std::vector<IndexedArea> indexed;
  std::vector<std::string> searchEntries;
  std::vector<AreaOutcome> outcomes = MakeAreas(request, folder, planned);
  for (std::size_t at = 0; at < outcomes.size(); ++at) {
    AreaOutcome& outcome = outcomes[at];
    if (!outcome.Indexed) {
      report.Warnings.push_back(outcome.Failure + " - its page stays as it was");
      report.ExitCode = FailureExitCode;
      // Not removed for a list that could not be read tonight.
      if (const ManifestRecord* previous = folder.Previous(planned[at].Page)) tally.kept.push_back(*previous);
      continue;
    }
    tally.Count(*outcome.Page);
    // Added together with its search entries, so both vectors stay in step for MakeSearchIndex,
    // which pairs them by position.
    indexed.push_back(std::move(*outcome.Indexed));
    searchEntries.push_back(std::move(outcome.SearchEntries));
  }

  // The search index in pieces: it holds every entry of the board.
  const SearchIndexText searchIndex = MakeSearchIndex(indexed, searchEntries);
  // The pieces view searchEntries, which must stay unchanged until this call returns.
  const Result<PutFile> putIndex = folder.Put(std::string(SearchIndexFile), searchIndex.Pieces);
  if (!putIndex) return stopped(putIndex.Failure());
  tally.Count(putIndex.Value());
  const std::string style = SiteStyle(font.has_value());
  const std::string index = MakeIndexPage(request.BoardTitle, indexed);
  // Holds views, not copies: style, index and font must live until the loop below is done.
  std::vector<std::pair<std::string_view, std::string_view>> files{{StyleFile, style},
                                                                   {SearchScriptFile, SearchScript()},
                                                                   {IndexFile, index}};
  if (font) {
    files.emplace_back(SiteFontFile, font->Font);
    files.emplace_back(FontLicenceFile, font->Licence);
  }
  for (const auto& [name, bytes] : files) {
    const Result<PutFile> put = folder.Put(std::string(name), bytes);
    // Stopping here skips Finish, so nothing is removed and the list from Prepare, with old and
    // new names, stays in force.
    if (!put) return stopped(put.Failure());
    tally.Count(put.Value());
  }
  // Comes after the last Put, as anything the last run recorded and kept lacks is now removed.
  const Result<std::vector<std::string>> removed = folder.Finish(tally.kept);
  if (!removed) return stopped(removed.Failure());
  // Counts the areas that reached the index, not all that were named.
  report.Summary = tally.Text(request.Out, indexed.size(), removed.Value().size());
  return report;
}

}  // namespace quill

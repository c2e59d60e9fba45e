/*
 * Converts the lists of several areas and gathers one report of lines, warnings and an exit code.
 * RunBoard either takes the areas in turn on the screen or, given several jobs and no keyboard,
 * hands them to worker threads that share an index counter and a stop flag. Both ways wrap each
 * conversion in ConvertOne, which turns a program exit into a value, and both pass the outcomes to
 * Report in the order the areas were named. A stop ends the run by exception, so no report is
 * returned then.
 */
#include "driver/BoardRun.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

#include "convert/engine/ListConversion.h"
#include "platform/ShownName.h"
#include "screen/ProgramExit.h"

namespace quill {

namespace {

// What one area's run came to.
struct AreaResult {
  // Three outcomes: a failure, an empty optional when the area has no list, or the counts of a
  // finished run.
  Result<std::optional<ListCounts>> Outcome = std::optional<ListCounts>();
  std::optional<ProgramExit> Stopped;
};

std::string AreaName(const Area& area) { return ShownPath(area.Named.empty() ? "." : area.Named); }

// How the layout tells an entry head.
const char* HeadRule(EntryLayout layout) {
  switch (layout) {
    case EntryLayout::Name:
      return "a file name in column 1";
    case EntryLayout::Column1:
      return "a printable byte in column 1";
    case EntryLayout::Counter:
      // Leaves the switch for the return below, which keeps a return on every path.
      break;
  }
  return "\"[\" in column 14, \"]\" in column 17";
}

// Needs area.List and counts from a finished run. When AutoFinds is set, the text also says
// whether the automatic choice would have found entries, so the reader can tell a wrong layout
// from a list without entries.
std::string EntryHeadWarning(const Area& area, const ListCounts& counts) {
  std::string warning = "no entry head in " + ShownPath(*area.List) + " in the " + LayoutName(counts.Layout) +
                        " layout (" + HeadRule(counts.Layout) +
                        (counts.LayoutAsked ? "" : ", as --entries=auto chose") + "): every line is marked as text";
  if (const std::optional<LayoutFinding>& found = counts.AutoFinds) {
    warning += found->Entries == 0 ? std::string("; --entries=auto finds none either")
                                   : "; --entries=auto takes the " + std::string(LayoutName(found->Layout)) +
                                         " layout and finds " + Thousands(found->Entries) + " entries";
  }
  return warning;
}

// The report's lines for one area, in the order they came.
void Report(const Area& area, const AreaResult& result, const BoardRequest& request, BoardReport& report) {
  const std::string name = AreaName(area);
  // Sets the exit code and adds the warning even when request.Lines is off, so a failure still
  // shows without the per-area lines.
  const auto failed = [&](const std::string& why) {
    report.ExitCode = 1;
    if (request.Lines) report.Lines.push_back(name + ": failed: " + why);
    report.Warnings.push_back(why);
  };
  if (!result.Outcome) return failed(UnchangedListLine(result.Outcome.Failure()));
  if (area.NotRegular) return failed(ShownPath(*area.NotRegular) + " is not a regular file");
  const std::optional<ListCounts>& counts = result.Outcome.Value();
  // A missing list is not a failure: ExitCode stays as it was, and Converted is not set.
  if (!counts) {
    if (request.Lines) report.Lines.push_back(name + ": no list");
    // Alone and on view, the not-found screen says it.
    if (request.AreasNamed || request.Quiet) {
      report.Warnings.push_back("no list in " + name + " (no FILES.BBS in any spelling)");
    }
    return;
  }
  report.Converted = true;
  if (request.Conversion.Rules.Strips()) {
    if (request.Lines) report.Lines.push_back(name + ": " + StripCountsText(*counts));
    return;
  }
  if (request.Lines) report.Lines.push_back(name + ": " + CountsText(*counts));
  // Reached only when marking; the way back has returned above, so finding no entry there raises
  // no warning.
  if (FoundNoEntry(*counts)) report.Warnings.push_back(EntryHeadWarning(area, *counts));
}

// Runs convert, which may end the program; the stop is kept for the caller.
template <typename Convert>
AreaResult ConvertOne(const Convert& convert) {
  try {
    return AreaResult{convert(), std::nullopt};
  } catch (const ProgramExit& exit) {
    // Kept as a value because an exception leaving a worker's thread function would call
    // std::terminate. The empty Outcome is only a filler beside Stopped.
    return AreaResult{std::optional<ListCounts>(), exit};
  }
}

// What watches a run beside others: nothing is shown, its notices go to
// the request's (one at a time), and a stop asked of the program (the main
// thread watches for it) ends it at its next look.
class SideObserver final : public ListRunObserver, public PassProgress {
 public:
  SideObserver(const std::atomic<StopRequest>& stop, const std::function<void(std::string_view)>& notice)
      : stop_(stop), notice_(notice) {}
  void CheckInterrupt() override {
    const StopRequest stop = stop_.load();
    if (stop == StopRequest::None) return;
    // Break becomes its own exit code with no stop attached; any other request gives exit code 1
    // and travels on in the exit.
    throw ProgramExit{stop == StopRequest::Break ? CtrlBreakExitCode : 1,
                      stop == StopRequest::Break ? StopRequest::None : stop};
  }
  void StillWaiting(std::string_view notice) override { notice_(notice); }
  void Warn(std::string_view warning) override { notice_(warning); }
  void Started(const Status&) override {}
  PassProgress& ConversionStarts(std::int64_t) override { return *this; }
  void ConversionEnds() override {}
  void BeforeRead() override { CheckInterrupt(); }

 private:
  // Both refer to locals of ConvertSideBySide, which outlive the observers because the workers are
  // joined before that function returns.
  const std::atomic<StopRequest>& stop_;
  const std::function<void(std::string_view)>& notice_;
};

std::vector<AreaResult> ConvertSideBySide(TextConsole& console, const Result<ConfigRecord>& settings,
                                          const BoardRequest& request, const QuillPaths& paths,
                                          const std::vector<Area>& areas, const AreaConverter& convert) {
  // Sized up front: each worker writes only the elements whose index it drew, so the vector needs
  // no lock and never reallocates.
  std::vector<AreaResult> results(areas.size());
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::atomic<StopRequest> stop{StopRequest::None};
  std::mutex noticeLock;
  ListRunRequest shared = request.Conversion.ListRun();
  // Areas finish in no fixed order, so the work file is left alone here and copied once after all
  // are done.
  shared.KeepWorkFile = false;
  const std::function<void(std::string_view)> notice = [&noticeLock, &request](std::string_view line) {
    const std::lock_guard<std::mutex> held(noticeLock);
    if (request.Conversion.Notice) request.Conversion.Notice(line);
  };
  const auto work = [&] {
    SideObserver observer(stop, notice);
    // Each fetch hands out an index once. With 3 areas and 2 workers, 0, 1 and 2 are converted,
    // and the 3 and 4 drawn last end the loops.
    for (std::size_t index = next++; index < areas.size(); index = next++) {
      results[index] = ConvertOne([&] { return convert.Headless(settings, shared, paths, areas[index], observer); });
      // Raised after the result is stored, and for a stopped area too, so the waiting loop below
      // can reach the total.
      ++done;
    }
  };
  // At least one worker and no more than there are areas: 8 jobs for 3 areas start 3 threads.
  const std::size_t jobs = std::min<std::size_t>(static_cast<std::size_t>(std::max(request.Jobs, 1)), areas.size());
  {
    std::vector<std::jthread> workers;
    for (std::size_t job = 0; job < jobs; ++job) workers.emplace_back(work);
    // The main thread watches for Ctrl-Break and the signals meanwhile.
    while (done.load() < areas.size()) {
      try {
        console.Pause(std::chrono::milliseconds(20));
      } catch (const ProgramExit& exit) {
        // Must be set before the join below, or the workers would run their areas to the end
        // first. An exit without a stop becomes Break, since None would tell them to carry on.
        stop = exit.Stop == StopRequest::None ? StopRequest::Break : exit.Stop;
        workers.clear();  // joined: each worker ends at its next look
        throw;
      }
    }
  }
  // files.2 takes the last converted list in the order named, as runs one
  // after another would leave it.
  for (auto area = areas.size(); area-- > 0;) {
    if (results[area].Outcome && results[area].Outcome.Value()) {
      CopyListToWorkFile(console, request.Conversion, *areas[area].List, paths);
      break;
    }
  }
  return results;
}

}  // namespace

std::string CountsText(const ListCounts& counts) {
  const SeparatorCounts& lines = counts.Separators;
  return std::string("converted in the ") + LayoutName(counts.Layout) + " layout: " + Thousands(lines.Lines) +
         " lines, " + Thousands(lines.EntryHeads) + " entries, " + Thousands(lines.SeparatorsWritten) +
         " separators, " + Thousands(lines.ContinuationLines) + " continuation lines, " +
         Thousands(counts.Colours.Converted) + " colour codes";
}

// The counters hold marks removed here, not marks written. Lines that carried no mark appear only
// in the total.
std::string StripCountsText(const ListCounts& counts) {
  const SeparatorCounts& lines = counts.Separators;
  return std::string("stripped in the ") + LayoutName(counts.Layout) + " layout: " + Thousands(lines.Lines) +
         " lines, " + Thousands(lines.OldSeparatorsRemoved) + " separators, " + Thousands(lines.TextLines) +
         " text marks, " + Thousands(lines.ContinuationLines) + " continuation marks, " + Thousands(lines.EntryHeads) +
         " entry marks taken out";
}

BoardReport RunBoard(TextConsole& console, const Result<ConfigRecord>& settings, const BoardRequest& request,
                     const QuillPaths& paths, const std::vector<Area>& areas, const AreaConverter& convert) {
  BoardReport report;
  // Workers show nothing on the screen, so this way is taken only without a keyboard, and only
  // when there is more than one area to share out.
  if (request.Jobs > 1 && areas.size() > 1 && !console.HasKeyboard()) {
    const std::vector<AreaResult> results = ConvertSideBySide(console, settings, request, paths, areas, convert);
    for (std::size_t index = 0; index < areas.size(); ++index) Report(areas[index], results[index], request, report);
    return report;
  }
  ConversionRequest each = request.Conversion;
  each.SeveralAreas = areas.size() > 1;
  for (const Area& area : areas) {
    const AreaResult result = ConvertOne([&] { return convert.OnScreen(console, settings, each, paths, area); });
    // Thrown again on this thread, which ends the run before the areas that follow.
    if (result.Stopped) throw *result.Stopped;
    Report(area, result, request, report);
    // One fade and one conversion screen for all: the areas after the
    // first draw their meters on it.
    if (each.SeveralAreas && area.List) each.ScreenShown = true;
  }
  return report;
}

}  // namespace quill

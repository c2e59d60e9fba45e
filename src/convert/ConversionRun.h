#pragma once
// The conversion screen over the run of one list (ListRun): the fade, the
// meters, the notices and "DoNe." or the failure line.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "config/ConfigRecord.h"
#include "config/QuillPaths.h"
#include "convert/AreaList.h"
#include "convert/ListRun.h"
#include "convert/engine/ListConversion.h"
#include "convert/engine/RuleSet.h"
#include "platform/Result.h"
#include "screen/TextConsole.h"

namespace quill {

// What the driver asks of a run. A run keeps no state of its own between
// calls, so one program may run one per area.
struct ConversionRequest {
  // Which rules run, and which lines open an entry.
  RuleSet Rules{};
  // The longest wait for another run that holds the list or the working file.
  std::chrono::seconds LockWait{600};
  // Lines for standard error that are no failure of the run: that another
  // run holds the list or the working file (after a second of waiting),
  // and that the working file could not be made a copy of a list that was
  // converted. Nothing is said where it is empty; the caller decides when
  // the lines are written (a terminal that shows the run's screen is the
  // same as standard error, often).
  std::function<void(std::string_view)> Notice{};
  // The list as it was is kept as NAME.BAK beside it, written the safe way.
  bool Backup = false;
  // One of several areas in turn on one screen: the fade and the
  // conversion screen were shown for the first; this one clears its meters
  // and names its area on the screen, and a missing list shows nothing.
  bool SeveralAreas = false;
  bool ScreenShown = false;
  // False where several runs go at once: the working file then takes the
  // last area's list afterwards (CopyListToWorkFile), in the order named.
  bool KeepWorkFile = true;

  // What the run over the list is asked, the screen aside.
  ListRunRequest ListRun() const {
    return ListRunRequest{.Rules = Rules, .LockWait = LockWait, .Backup = Backup, .KeepWorkFile = KeepWorkFile};
  }
};

// One area's run. The counts of the rules for a converted list, nothing
// for an area that holds no list (alone, the not-found screen says so), or
// the Error, with its failure line on the screen (the list is then
// unchanged).
Result<std::optional<ListCounts>> ConvertArea(TextConsole& console, const Result<ConfigRecord>& settings,
                                              const ConversionRequest& request, const QuillPaths& paths,
                                              const Area& area);

// Converts the list found in listDirectory (an empty path: the current
// directory, and the names in messages stay bare). Ok for the finished run
// and for the not-found screen; the Error, with its failure line on the
// screen, when the list could not be rewritten (it is then unchanged),
// settings that could not be read included, and after the not-found screen
// when the list's name is there as no regular file.
Status RunConversion(TextConsole& console, const Result<ConfigRecord>& settings, const ConversionRequest& request,
                     const QuillPaths& paths, const std::filesystem::path& listDirectory);

// The working file made a copy of a converted list, under its lock; a
// failure is said through the request's Notice.
void CopyListToWorkFile(TextConsole& console, const ConversionRequest& request, const std::filesystem::path& list,
                        const QuillPaths& paths);

}  // namespace quill

#pragma once
// The run over one list, with nothing drawn: the settings, the list's lock,
// its conversion and replacement (ListReplacement), the backup, and the
// working file made a copy of the new list. What it has to say, and how far
// it has got, go to an observer: the conversion screen, or a board run's
// side-by-side worker that shows nothing.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "config/ConfigRecord.h"
#include "config/QuillPaths.h"
#include "convert/AreaList.h"
#include "convert/ListReplacement.h"
#include "convert/RunLock.h"
#include "convert/engine/LineRule.h"
#include "convert/engine/ListConversion.h"
#include "convert/engine/RuleSet.h"
#include "platform/Result.h"

namespace quill {

struct ListRunRequest {
  RuleSet Rules{};
  // The longest wait for another run that holds the list or the working file.
  std::chrono::milliseconds LockWait{600'000};
  // The list as it was is kept as NAME.BAK beside it, written the safe way.
  bool Backup = false;
  // False where several runs go at once: the working file then takes the
  // last area's list afterwards (CopyListToWorkFile), in the order named.
  bool KeepWorkFile = true;
};

// What watches a run. Its LockWaiter side is asked between tries of a lock
// (CheckInterrupt may end the run by throwing, as a stop request does) and
// told once a wait takes longer than a second (StillWaiting); its
// ReplacementHost side gets the progress of each conversion and the
// warnings that stay.
class ListRunObserver : public LockWaiter, public ReplacementHost {
 public:
  // The run holds the list and the working file, or says why not; nothing
  // of the list has been read yet.
  virtual void Started(const Status& started) = 0;
  LockWaiter& Waiter() final { return *this; }
};

struct ListRunOutcome {
  ListCounts Counts;
  // The list was replaced, but the lines uploaded during the run could not
  // be added to it: they are kept in a file the Error names.
  std::optional<Error> LateFailure;
};

// Converts the list at listPath; the Error when it could not be rewritten
// (the list is then unchanged), settings that could not be read included.
Result<ListRunOutcome> RunOverList(const Result<ConfigRecord>& settings, const ListRunRequest& request,
                                   const QuillPaths& paths, const std::filesystem::path& listPath,
                                   ListRunObserver& observer);

// One area's run: nothing for an area that holds no list, the Error for a
// list not rewritten and for one whose uploads were kept aside.
Result<std::optional<ListCounts>> RunOverArea(const Result<ConfigRecord>& settings, const ListRunRequest& request,
                                              const QuillPaths& paths, const Area& area, ListRunObserver& observer);

// The working file made a copy of a converted list, under its lock; a
// failure is a warning to the observer.
void CopyListToWorkFile(std::chrono::milliseconds lockWait, const std::filesystem::path& list, const QuillPaths& paths,
                        ListRunObserver& observer);

// The line that says why a run left the list as it was.
std::string UnchangedListLine(const Error& error);

}  // namespace quill

#pragma once
// Putting a list's conversion in its place without losing an upload. The
// new list is swapped with the old one in one step; the old file, kept open
// and still readable under the temporary name, is then looked at: lines an
// uploader appended to it meanwhile are converted where the rules stood at
// the list's end and appended to the new list (an uploader that opens the
// list by name from now on writes to the new list). Where the old file was
// rewritten, or another file was renamed over it, the swap is undone and
// the list converted again. Where no swap is possible, the list's state is
// checked just before the rename, as the only thing left to do.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "config/ConfigRecord.h"
#include "convert/RunLock.h"
#include "convert/engine/LineRule.h"
#include "convert/engine/ListConversion.h"
#include "platform/AtomicReplace.h"
#include "platform/FilePlace.h"
#include "platform/NamedFile.h"
#include "platform/Result.h"

namespace quill {

// What the replacement asks of the run around it.
class ReplacementHost {
 public:
  virtual ~ReplacementHost() = default;
  // A conversion of the list begins (another one follows when the list
  // changed): the progress of its listSize bytes.
  virtual PassProgress& ConversionStarts(std::int64_t listSize) = 0;
  // Every line is converted; the new list is flushed next.
  virtual void ConversionEnds() = 0;
  // A notice that stays: for standard error, and on the screen where one shows the run.
  virtual void Warn(std::string_view warning) = 0;
  virtual LockWaiter& Waiter() = 0;
};

// What a run holds from before its screen is drawn to its end.
struct RunFiles {
  std::filesystem::path ListPath;
  std::optional<FilePlace> List;
  std::optional<RunLock> ListLock;
  NamedFile WorkFile;  // opened, not locked: for reserving its room
};

struct ReplacementRequest {
  RuleSet Rules;
  bool Backup = false;
  std::chrono::milliseconds LockWait{600'000};
};

struct ReplacedList {
  ListCounts Counts;
  // Its File() is the new list; the old one goes with it.
  AtomicReplace Replacement;
  // The list was replaced, but the lines uploaded during the run could not
  // be added to it: they are kept in a file the Error names.
  std::optional<Error> LateFailure;
};

// Converts the list and puts the new list in its place; the Error (the list
// is then unchanged) otherwise.
Result<ReplacedList> ConvertAndReplace(const ConfigRecord& config, const ReplacementRequest& request, RunFiles& files,
                                       ReplacementHost& host);

// The LateFailure's lines begin so: they need no "unchanged".
bool IsKeptUploads(const Error& error);

}  // namespace quill

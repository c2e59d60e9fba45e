#pragma once
// A run over the areas the command line names, one after another on a
// terminal, side by side without one: each area its own safe run (its list
// replaced whole or left as it was), a failure in one reported and the
// next converted all the same.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "config/ConfigRecord.h"
#include "config/QuillPaths.h"
#include "convert/AreaList.h"
#include "convert/ConversionRun.h"
#include "convert/ListRun.h"
#include "platform/Result.h"
#include "screen/TextConsole.h"
#include "toolkit/Thousands.h"

namespace quill {

// One area's run: on the console's screen, one after another, or with
// nothing drawn, beside others.
struct AreaConverter {
  std::function<Result<std::optional<ListCounts>>(TextConsole&, const Result<ConfigRecord>&, const ConversionRequest&,
                                                  const QuillPaths&, const Area&)>
      OnScreen;
  std::function<Result<std::optional<ListCounts>>(const Result<ConfigRecord>&, const ListRunRequest&, const QuillPaths&,
                                                  const Area&, ListRunObserver&)>
      Headless;
};

struct BoardRequest {
  ConversionRequest Conversion;  // for every area
  bool AreasNamed = false;       // false: the current directory alone, as the DOS tool had it
  bool Lines = false;            // a line per area for standard output
  int Jobs = 1;                  // areas at once; only without a terminal
  bool Quiet = false;            // no screen: a missing list is said, the current directory's too
};

struct BoardReport {
  int ExitCode = 0;                   // 1 when an area failed
  std::vector<std::string> Lines;     // for standard output, in the order named
  std::vector<std::string> Warnings;  // and failures, for standard error, in the order named
  bool Converted = false;             // a list was converted
};

BoardReport RunBoard(TextConsole& console, const Result<ConfigRecord>& settings, const BoardRequest& request,
                     const QuillPaths& paths, const std::vector<Area>& areas, const AreaConverter& convert);

// "converted in the counter layout: 1,247 lines, 255 entries, 255
// separators, 992 continuation lines, 0 colour codes"
std::string CountsText(const ListCounts& counts);
// "stripped in the counter layout: 1,247 lines, 255 separators, 0 text
// marks, 992 continuation marks, 255 entry marks taken out"
std::string StripCountsText(const ListCounts& counts);

}  // namespace quill

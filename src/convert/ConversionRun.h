#pragma once
// The conversion run over the file list in a directory.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "config/ConfigRecord.h"
#include "config/QuillPaths.h"
#include "platform/Result.h"
#include "screen/TextConsole.h"

namespace quill {

// What the driver asks of a run. A run keeps no state of its own between
// calls, so one program may run one per area.
struct ConversionRequest {
  bool PcbMode = false;
  // The longest wait for another run that holds the list or the working file.
  std::chrono::seconds LockWait{600};
  // Lines for standard error that are no failure of the run: that another
  // run holds the list or the working file (after a second of waiting),
  // and that the working file could not be made a copy of a list that was
  // converted. Nothing is said where it is empty; the caller decides when
  // the lines are written (a terminal that shows the run's screen is the
  // same as standard error, often).
  std::function<void(std::string_view)> Notice{};
};

// Converts the list found in listDirectory (an empty path: the current
// directory, and the names in messages stay bare). Ok for the finished run
// and for the not-found screen; the Error, with its failure line on the
// screen, when the list could not be rewritten (it is then unchanged),
// settings that could not be read included.
Status RunConversion(TextConsole& console, const Result<ConfigRecord>& settings, const ConversionRequest& request,
                     const QuillPaths& paths, const std::filesystem::path& listDirectory);

// The line that says why a run left the list as it was.
std::string UnchangedListLine(const Error& error);

}  // namespace quill

#pragma once
// The conversion run over FILES.BBS in the current directory.

#include "config/ConfigRecord.h"
#include "config/QuillPaths.h"
#include "console/TextConsole.h"

namespace quill {

// Returns the exit code: 0 for the finished run and for the not-found
// screen, 1 when the list could not be rewritten (it is then unchanged).
int RunConversion(TextConsole& console, const ConfigRecord& config, bool PcbMode, const QuillPaths& paths);

}  // namespace quill

#pragma once
// The conversion run over FILES.BBS in the current directory.

#include "config/ConfigRecord.h"
#include "config/QuillPaths.h"
#include "platform/Result.h"
#include "screen/TextConsole.h"
#include "toolkit/FailureLine.h"

namespace quill {

// Exit code 0 for the finished run and for the not-found screen; 1 with
// the failure line when the list could not be rewritten (it is then
// unchanged), settings that could not be read included.
ModeOutcome RunConversion(TextConsole& console, const Result<ConfigRecord>& settings, bool PcbMode, const QuillPaths& paths);

}  // namespace quill

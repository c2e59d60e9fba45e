#pragma once
// The conversion of a list's bytes, the same for a run and for a preview:
// the lines through the separator rule and, with pcb, the colour rule
// chained after it, in one reading; then, where the list ended at a
// Ctrl-Z that more bytes follow, those bytes as they are.

#include "config/ConfigRecord.h"
#include "convert/LineReader.h"
#include "convert/LineSink.h"
#include "convert/LineStream.h"
#include "platform/Result.h"

namespace quill {

Status ConvertList(LineReader& reader, const ConfigRecord& config, bool pcbMode, LineSink& out, PassProgress& progress);

}  // namespace quill

#pragma once
// `quill [pcb] [options] [AREA...]`: the areas read and checked, then
// converted on the console, or one area's list written to standard output.

#include <functional>
#include <string>
#include <vector>

#include "config/ConfigRecord.h"
#include "driver/CommandLine.h"
#include "driver/ConsoleSession.h"
#include "driver/ProgramOptions.h"
#include "driver/ProgramReport.h"
#include "platform/Result.h"
#include "toolkit/ModeOutcome.h"

namespace quill {

struct ConversionContext {
  const ProgramServices& Services;
  ConsoleSession& Session;
  const CommandLine& Line;
  const ProgramOptions& Options;
  std::function<Result<ConfigRecord>()> LoadSettings;
  // A list was converted with what LoadSettings gave: a missing settings
  // file is said then, and only then.
  std::function<void()> SettingsUsed;
  ProgramReport& Report;            // the notices of a run, said or held
  std::vector<std::string>& Lines;  // for standard output, once the terminal is back
};

// The exit code: 0, 1 when an area failed, 2 when the areas named are no
// areas (nothing was touched); the failures and warnings of the areas.
ModeOutcome RunConversionCommand(const ConversionContext& context, bool pcbMode);

// A first word that names no mode but a path that is there is the first
// area of a plain conversion.
void TakeAreaWord(CommandLine& line);

}  // namespace quill

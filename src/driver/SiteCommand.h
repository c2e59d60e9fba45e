#pragma once
// The words of `quill site OUT [pcb] [AREA...] [--areas=FILE|-]
// [--title=TEXT]`: the folder, the mode, the areas as a conversion names
// them (an areas file's titles kept), then the site made.

#include <string>
#include <vector>

#include "driver/ProgramOptions.h"
#include "toolkit/ModeOutcome.h"

namespace quill {

// words: those after the mode word. The exit code: 0, 1 when an area
// could not be read (the rest of the site is made), 2 when the words make
// no site or OUT is refused (nothing written); the warnings. summary gets
// the line that says what was written.
ModeOutcome RunSiteCommand(const std::vector<std::string>& words, const ProgramOptions& options,
                           std::vector<std::string>& summary);

}  // namespace quill

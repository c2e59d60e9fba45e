#include "driver/ProgramReport.h"

#include <utility>

namespace quill {

// Standard error that cannot take a line leaves nowhere to say so: the
// run's outcome stands as it is.
void ProgramReport::SayAsIs(std::string_view text) { static_cast<void>(err_.Write(std::string(text) + '\n')); }

void ProgramReport::Say(std::string_view line) { SayAsIs("quill: " + std::string(line)); }

void ProgramReport::Hold(std::string line) { held_.push_back(std::move(line)); }

ModeOutcome ProgramReport::SayNow(ModeOutcome outcome) {
  for (const std::string& line : outcome.Lines) Say(line);
  outcome.Lines.clear();
  return outcome;
}

void ProgramReport::SayHeld(const ModeOutcome& outcome) {
  for (const std::string& line : held_) Say(line);
  held_.clear();
  for (const std::string& line : outcome.Lines) Say(line);
}

}  // namespace quill

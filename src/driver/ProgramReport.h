#pragma once
// Standard error as the program writes it: each line after the program's
// name, said at once or held until the terminal is put back, where a
// screen on view would hide it (or be spoilt by it).

#include <string>
#include <string_view>
#include <vector>

#include "platform/OutputWriter.h"
#include "toolkit/ModeOutcome.h"

namespace quill {

class ProgramReport {
 public:
  explicit ProgramReport(OutputWriter& err) : err_(err) {}

  // "quill: " and the line, now.
  void Say(std::string_view line);
  // A text that names the program itself already (a ProgramExit's), now.
  void SayAsIs(std::string_view text);
  // Kept for SayHeld.
  void Hold(std::string line);
  // The outcome's lines now; the outcome without them.
  ModeOutcome SayNow(ModeOutcome outcome);
  // Once the terminal is put back: the held lines, then the outcome's.
  void SayHeld(const ModeOutcome& outcome);

 private:
  OutputWriter& err_;
  std::vector<std::string> held_;
};

}  // namespace quill

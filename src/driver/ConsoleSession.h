#pragma once
// The console of one program run: opened only by the modes that show a
// screen, finished exactly once, on every way out.

#include <memory>

#include "driver/Program.h"
#include "screen/TextConsole.h"
#include "terminal/FrontendFactory.h"
#include "toolkit/VideoHelpers.h"

namespace quill {

// The console is opened only by the modes that show a screen, so that
// --version touches no terminal. Once open, it is finished exactly once.
class ConsoleSession {
 public:
  ConsoleSession(const ProgramServices& services, bool quiet) : services_(services), quiet_(quiet) {}

  // With several areas and no terminal, each area's line stands in for the
  // final screen: the console that would print it gives way to a quiet one.
  void Quieten() {
    if (!console_ || quiet_ || console_->HasKeyboard()) return;
    console_.reset();
    devices_ = ConsoleDevices{};  // only one watch of the signals at a time
    quiet_ = true;
    Open();
  }

  TextConsole& Open() {
    if (!console_) {
      devices_ = quiet_ ? services_.OpenQuietConsole() : services_.OpenConsole();
      console_ = std::make_unique<TextConsole>(*devices_.Output, *devices_.Timer);
    }
    return *console_;
  }
  // The way out of every mode: the cursor back, then the screen left on view.
  void End() {
    if (!console_) return;
    RestoreCursor(*console_);
    Finish();
  }
  // After an interrupt or a failure: put the terminal back, nothing else.
  void Finish() {
    if (!console_ || finished_) return;
    finished_ = true;
    devices_.Output->Finish(console_->Screen());
  }

 private:
  const ProgramServices& services_;
  bool quiet_;
  ConsoleDevices devices_;
  std::unique_ptr<TextConsole> console_;
  bool finished_ = false;
};

}  // namespace quill

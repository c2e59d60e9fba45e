#pragma once
// The front end of a run without a terminal (output to a file or a pipe,
// TERM unset or dumb): nothing is written while the program works, and when
// it ends the final screen is printed as plain text, in the character set a
// terminal here would get, its lines ended as this system ends text lines. There are no keys to read; the stop
// signals are still watched so that a run ended by one cleans up. The
// silent one of a quiet run prints nothing at all.

#include <optional>

#include "platform/FileDescriptor.h"
#include "platform/SignalWatch.h"
#include "screen/Frontend.h"
#include "terminal/GlyphEncoding.h"
#include "terminal/StopSignals.h"

namespace quill {

class PlainTextFrontend final : public Frontend {
 public:
  // Without a file nothing is printed. Where the signals cannot be
  // watched the program ends (ProgramExit, exit code 1).
  explicit PlainTextFrontend(std::optional<NativeFile> output, GlyphEncoding glyphs = GlyphEncoding::Utf8());

  void Present(const ScreenModel&) override {}
  void Bell() override {}
  // Throws ProgramExit (exit code 1, with a message) when asked to wait:
  // no key can ever come.
  std::optional<Key> ReadKey(bool wait) override;
  bool HasKeyboard() const override { return false; }
  bool ShowsScreens() const override { return false; }
  StopRequest TakeStopRequest() override { return StopRequestOfSignal(signals_.TakeStopSignal()); }
  void DiscardKeys() override {}
  // Prints the screen's text once (a second call does nothing); where the
  // output cannot take it the program ends (ProgramExit, exit code 1).
  void Finish(const ScreenModel& screen) override;

 private:
  SignalWatch signals_;
  std::optional<NativeFile> outputFd_;
  GlyphEncoding glyphs_;
  bool finished_ = false;
};

}  // namespace quill

/*
 * Keeps the run silent and writes the final screen once at the end, passing each glyph through the
 * encoding and the finished text through line-end conversion.
 */
#include "terminal/PlainTextFrontend.h"

#include <utility>

#include "platform/TextLines.h"
#include "platform/WriteAll.h"
#include "screen/ProgramExit.h"
#include "screen/ScreenDump.h"
#include "terminal/FailureExit.h"

namespace quill {

namespace {

// Runs in the constructor's initialiser list, so a failed watch ends the program before the object
// exists.
SignalWatch WatchOrExit() {
  Result<SignalWatch> watch = SignalWatch::Open();
  if (!watch) ExitWithFailure(watch.Failure());
  return std::move(watch).Value();
}

}  // namespace

PlainTextFrontend::PlainTextFrontend(std::optional<NativeFile> output, GlyphEncoding glyphs)
    : signals_(WatchOrExit()), outputFd_(output), glyphs_(std::move(glyphs)) {}

std::optional<Key> PlainTextFrontend::ReadKey(bool wait) {
  if (wait) throw ProgramExit{1, StopRequest::None, "quill: this mode needs a terminal to read keys"};
  return std::nullopt;
}

void PlainTextFrontend::Finish(const ScreenModel& screen) {
  if (finished_ || !outputFd_) return;
  // Set before the write, so a call after a failed write does not print the screen again.
  finished_ = true;
  const std::string text =
      ScreenText(screen, [this](std::string& out, std::uint8_t glyph) { glyphs_.Append(out, glyph); });
  if (const std::error_code error = WriteAll(*outputFd_, WithTextLineEnds(text))) {
    ExitWithFailure(Error{"cannot write the screen", {}, error});
  }
}

}  // namespace quill

#include "terminal/PlainTextFrontend.h"

#include <system_error>

#include "platform/TextLines.h"
#include "platform/WriteAll.h"
#include "screen/ProgramExit.h"
#include "screen/ScreenDump.h"

namespace quill {

PlainTextFrontend::PlainTextFrontend(std::optional<NativeFile> output) : outputFd_(output) {}

std::optional<Key> PlainTextFrontend::ReadKey(bool wait) {
  if (wait) throw ProgramExit{1, StopRequest::None, "quill: this mode needs a terminal to read keys"};
  return std::nullopt;
}

void PlainTextFrontend::Finish(const ScreenModel& screen) {
  if (finished_ || !outputFd_) return;
  finished_ = true;
  if (const std::error_code error = WriteAll(*outputFd_, WithTextLineEnds(ScreenText(screen)))) {
    throw std::system_error(error, "cannot write the screen");
  }
}

}  // namespace quill

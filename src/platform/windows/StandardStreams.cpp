#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/Error.h"
#include "platform/OutputWriter.h"
#include "platform/ProcessEnvironment.h"
#include "platform/TextLines.h"
#include "platform/WriteAll.h"
#include "platform/windows/WideText.h"

namespace quill {

const std::string_view TextLineEnd = "\r\n";

namespace {

// Standard error as text lines: to a console through WriteConsoleW, which
// shows every script whatever the console's code page; elsewhere (a file,
// a pipe) as UTF-8 bytes. Each piece goes out as it comes, but for the end
// of a UTF-8 character cut short, kept for the next piece.
class ErrorLines final : public OutputWriter {
 public:
  explicit ErrorLines(HANDLE handle) : handle_(handle) {
    DWORD mode = 0;
    console_ = ::GetConsoleMode(handle_, &mode) != 0;
  }

  Status Write(std::string_view bytes) override {
    if (!failure_.Ok()) return failure_;
    pending_ += bytes;
    const std::size_t whole = console_ ? WholeUtf8Prefix(pending_) : pending_.size();
    const std::string text = lineEnds_.Translate(std::string_view(pending_).substr(0, whole));
    pending_.erase(0, whole);
    if (const std::error_code reason = Send(text)) failure_ = Error{ErrorAction::Write, "standard error", reason};
    return failure_;
  }
  Status Flush() override { return failure_; }

 private:
  std::error_code Send(const std::string& text) const {
    if (text.empty()) return {};
    if (!console_) return WriteAll(handle_, text);
    const std::wstring widened = WidenUtf8(text);
    std::wstring_view wide = widened;
    while (!wide.empty()) {
      DWORD written = 0;
      if (!::WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr))
        return LastSystemError();
      if (written == 0) return std::make_error_code(std::errc::io_error);
      wide.remove_prefix(written);
    }
    return {};
  }

  HANDLE handle_;
  bool console_ = false;
  std::string pending_;
  LineEndTranslator lineEnds_{TextLineEnd};
  Status failure_;
};

}  // namespace

void PrepareStandardStreams() {
  std::fflush(stdout);
  std::fflush(stderr);
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
}

std::unique_ptr<OutputWriter> OpenStandardOutput() {
  return std::make_unique<FileOutput>(StandardOutputFile(), "standard output", StandardOutputBuffer);
}

std::unique_ptr<OutputWriter> OpenStandardError() {
  const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  // No standard error at all (a program started without one): lines go nowhere, as they did.
  if (error == nullptr || error == INVALID_HANDLE_VALUE)
    return std::make_unique<FileOutput>(error, "standard error", 0);
  return std::make_unique<ErrorLines>(error);
}

}  // namespace quill

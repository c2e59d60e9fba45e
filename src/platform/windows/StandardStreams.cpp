#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/Error.h"
#include "platform/OutputWriter.h"
#include "platform/ProcessEnvironment.h"
#include "platform/TextLines.h"
#include "platform/WindowsConsole.h"
#include "platform/WriteAll.h"
#include "platform/windows/WideText.h"

namespace quill {

const std::string_view TextLineEnd = "\r\n";

namespace {

// What a console shows of bytes: UTF-8, the program's text, where they are
// that; else (a list's own bytes, from --stdout) in the console's code
// page, as writing the bytes would have shown them.
std::wstring ConsoleCharacters(std::string_view bytes) {
  const int size = static_cast<int>(bytes.size());
  if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0) > 0) return WidenUtf8(bytes);
  const UINT codePage = ::GetConsoleOutputCP();
  const int needed = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  if (needed <= 0) return WidenUtf8(bytes);
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  ::MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), needed);
  return wide;
}

// To a console through WriteConsoleW, which shows every script whatever
// the console's code page; elsewhere (a file, a pipe) as UTF-8 bytes. Each
// piece goes out as it comes, but for the end of a UTF-8 character cut
// short, kept for the next piece. Text lines (standard error) get CR LF.
class ConsoleOrFileText final : public OutputWriter {
 public:
  ConsoleOrFileText(HANDLE handle, const char* name, bool textLines)
      : handle_(handle), name_(name), textLines_(textLines) {
    DWORD mode = 0;
    console_ = ::GetConsoleMode(handle_, &mode) != 0;
  }

  Status Write(std::string_view bytes) override {
    if (!failure_.Ok()) return failure_;
    pending_ += bytes;
    const std::size_t whole = console_ ? WholeUtf8Prefix(pending_) : pending_.size();
    const std::string_view piece = std::string_view(pending_).substr(0, whole);
    const std::string text = textLines_ ? lineEnds_.Translate(piece) : std::string(piece);
    pending_.erase(0, whole);
    if (const std::error_code reason = Send(text)) failure_ = Error{ErrorAction::Write, name_, reason};
    return failure_;
  }
  Status Flush() override { return failure_; }

 private:
  std::error_code Send(const std::string& text) const {
    if (text.empty()) return {};
    if (!console_) return WriteAll(handle_, text);
    const std::wstring widened = ConsoleCharacters(text);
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
  const char* name_;
  bool textLines_;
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
  // On a console the -v lines name areas in any script, as standard
  // error's lines do.
  if (OutputIsConsole()) return std::make_unique<ConsoleOrFileText>(StandardOutputFile(), "standard output", false);
  return std::make_unique<FileOutput>(StandardOutputFile(), "standard output", StandardOutputBuffer);
}

std::unique_ptr<OutputWriter> OpenStandardError() {
  const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  // No standard error at all (a program started without one): lines go nowhere, as they did.
  if (error == nullptr || error == INVALID_HANDLE_VALUE)
    return std::make_unique<FileOutput>(error, "standard error", 0);
  return std::make_unique<ConsoleOrFileText>(error, "standard error", true);
}

}  // namespace quill

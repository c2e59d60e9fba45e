#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <string>

#include "platform/TextLines.h"
#include "platform/WriteAll.h"
#include "platform/windows/WideText.h"

namespace quill {

const std::string_view TextLineEnd = "\r\n";

namespace {

// Standard error as text lines: to a console through WriteConsoleW, which
// shows every script whatever the console's code page; elsewhere (a file,
// a pipe) as UTF-8 bytes.
class ErrorLines final : public std::streambuf {
 public:
  explicit ErrorLines(HANDLE handle) : handle_(handle) {
    DWORD mode = 0;
    console_ = ::GetConsoleMode(handle_, &mode) != 0;
  }

 protected:
  int_type overflow(int_type byte) override {
    if (traits_type::eq_int_type(byte, traits_type::eof())) return traits_type::not_eof(byte);
    pending_ += traits_type::to_char_type(byte);
    return byte;
  }
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    pending_.append(text, static_cast<std::size_t>(size));
    return size;
  }
  // std::cerr flushes after every output operation.
  int sync() override {
    const std::size_t whole = console_ ? WholeUtf8Prefix(pending_) : pending_.size();
    const std::string text = lineEnds_.Translate(std::string_view(pending_).substr(0, whole));
    pending_.erase(0, whole);
    return Write(text) ? 0 : -1;
  }

 private:
  bool Write(const std::string& text) const {
    if (text.empty()) return true;
    if (!console_) return !WriteAll(handle_, text);
    const std::wstring widened = WidenUtf8(text);
    std::wstring_view wide = widened;
    while (!wide.empty()) {
      DWORD written = 0;
      if (!::WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) || written == 0)
        return false;
      wide.remove_prefix(written);
    }
    return true;
  }

  HANDLE handle_;
  bool console_ = false;
  std::string pending_;
  LineEndTranslator lineEnds_{TextLineEnd};
};

}  // namespace

void PrepareStandardStreams() {
  std::fflush(stdout);
  std::fflush(stderr);
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
  const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
  static ErrorLines lines(error);
  static std::streambuf* const original = std::cerr.rdbuf(&lines);
  // Registered after lines was made, so it runs before lines goes: the
  // runtime's last flush of std::cerr then finds its own buffer again.
  std::atexit([] {
    std::cerr.flush();
    std::cerr.rdbuf(original);
  });
}

}  // namespace quill

#pragma once
// Text from one character set to another through iconv.

#include <memory>
#include <string>
#include <string_view>

#include "platform/Result.h"

namespace quill {

class CodesetConverter {
 public:
  // Fails where iconv knows no such conversion.
  static Result<CodesetConverter> Open(const std::string& to, const std::string& from);
  ~CodesetConverter();
  CodesetConverter(CodesetConverter&& other) noexcept;
  CodesetConverter& operator=(CodesetConverter&&) = delete;
  CodesetConverter(const CodesetConverter&) = delete;
  CodesetConverter& operator=(const CodesetConverter&) = delete;

  // The whole text converted; a failure (illegal byte sequence) when any
  // part of it has no counterpart: nothing is ever transliterated or skipped.
  Result<std::string> Convert(std::string_view text);

 private:
  struct State;  // the system's conversion handle
  explicit CodesetConverter(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace quill

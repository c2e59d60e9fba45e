#pragma once
// Text from one character set to another through iconv.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

class CodesetConverter {
 public:
  // Nothing when iconv knows no such conversion.
  static std::optional<CodesetConverter> Open(const std::string& to, const std::string& from);
  ~CodesetConverter();
  CodesetConverter(CodesetConverter&& other) noexcept;
  CodesetConverter& operator=(CodesetConverter&&) = delete;
  CodesetConverter(const CodesetConverter&) = delete;
  CodesetConverter& operator=(const CodesetConverter&) = delete;

  // The whole text converted; nothing when any part of it has no
  // counterpart (nothing is ever transliterated or skipped).
  std::optional<std::string> Convert(std::string_view text);

 private:
  struct State;  // the system's conversion handle
  explicit CodesetConverter(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace quill

#pragma once
// Text from one character set to another through iconv.

#include <iconv.h>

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
  explicit CodesetConverter(iconv_t handle) : handle_(handle) {}
  iconv_t handle_;
};

}  // namespace quill

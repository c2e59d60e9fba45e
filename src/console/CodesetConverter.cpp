#include "console/CodesetConverter.h"

#include <array>
#include <cerrno>

namespace quill {

namespace {
const iconv_t NoHandle = reinterpret_cast<iconv_t>(-1);
}  // namespace

std::optional<CodesetConverter> CodesetConverter::Open(const std::string& to, const std::string& from) {
  const iconv_t handle = ::iconv_open(to.c_str(), from.c_str());
  if (handle == NoHandle) return std::nullopt;
  return CodesetConverter(handle);
}

CodesetConverter::CodesetConverter(CodesetConverter&& other) noexcept : handle_(other.handle_) {
  other.handle_ = NoHandle;
}

CodesetConverter::~CodesetConverter() {
  if (handle_ != NoHandle) ::iconv_close(handle_);
}

std::optional<std::string> CodesetConverter::Convert(std::string_view text) {
  ::iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state
  std::string in(text);
  char* inAt = in.data();
  std::size_t inLeft = in.size();
  std::string out;
  std::array<char, 64> block{};
  // The last round (no input) writes what a stateful set needs to end.
  for (bool flushing = false;;) {
    char* outAt = block.data();
    std::size_t outLeft = block.size();
    const std::size_t done = flushing ? ::iconv(handle_, nullptr, nullptr, &outAt, &outLeft)
                                      : ::iconv(handle_, &inAt, &inLeft, &outAt, &outLeft);
    out.append(block.data(), static_cast<std::size_t>(outAt - block.data()));
    if (done == static_cast<std::size_t>(-1)) {
      if (errno != E2BIG) return std::nullopt;
      continue;
    }
    // A count above 0 is of characters converted in some inexact way.
    if (done != 0) return std::nullopt;
    if (flushing) return out;
    flushing = true;
  }
}

}  // namespace quill

/*
 * Converts whole strings between codesets with one iconv handle, which is opened by Open and
 * closed when the converter's State is destroyed. Each Convert call resets the handle, feeds the
 * text through a small block and then flushes, so it returns a full result or an Error. The handle
 * carries state during a call, so calls on one converter must not overlap.
 */
#include "platform/CodesetConverter.h"

#include <iconv.h>

#include <array>
#include <cerrno>

namespace quill {

namespace {
const iconv_t NoHandle = reinterpret_cast<iconv_t>(-1);

Error Unconverted(std::error_code reason) { return Error{ErrorAction::Convert, {}, reason}; }
}  // namespace

struct CodesetConverter::State {
  explicit State(iconv_t opened) : handle(opened) {}
  ~State() { ::iconv_close(handle); }
  State(const State&) = delete;
  State& operator=(const State&) = delete;
  iconv_t handle;
};

Result<CodesetConverter> CodesetConverter::Open(const std::string& to, const std::string& from) {
  const iconv_t handle = ::iconv_open(to.c_str(), from.c_str());
  if (handle == NoHandle) return Unconverted(LastSystemError());
  return CodesetConverter(std::make_unique<State>(handle));
}

CodesetConverter::CodesetConverter(std::unique_ptr<State> state) : state_(std::move(state)) {}
CodesetConverter::CodesetConverter(CodesetConverter&& other) noexcept = default;
// Defaulted here because unique_ptr can delete State only where its definition is complete.
CodesetConverter::~CodesetConverter() = default;

Result<std::string> CodesetConverter::Convert(std::string_view text) {
  ::iconv(state_->handle, nullptr, nullptr, nullptr, nullptr);  // a fresh shift state
  std::string in(text);
  char* inAt = in.data();
  std::size_t inLeft = in.size();
  std::string out;
  std::array<char, 64> block{};
  // The last round (no input) writes what a stateful set needs to end.
  for (bool flushing = false;;) {
    char* outAt = block.data();
    std::size_t outLeft = block.size();
    const std::size_t done = flushing ? ::iconv(state_->handle, nullptr, nullptr, &outAt, &outLeft)
                                      : ::iconv(state_->handle, &inAt, &inLeft, &outAt, &outLeft);
    // Appended before the result is checked: a call that fails with E2BIG has still filled part of
    // the block.
    out.append(block.data(), static_cast<std::size_t>(outAt - block.data()));
    if (done == static_cast<std::size_t>(-1)) {
      // E2BIG only means the block is full; inAt and inLeft have moved on, so the next round
      // resumes there. Invalid or cut-off input fails the whole text.
      if (errno != E2BIG) return Unconverted(LastSystemError());
      continue;
    }
    // A count above 0 is of characters converted in some inexact way.
    if (done != 0) return Unconverted(std::make_error_code(std::errc::illegal_byte_sequence));
    if (flushing) return out;
    flushing = true;
  }
}

}  // namespace quill

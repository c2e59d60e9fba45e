/*
 * Collects standard input into one string until end of input. Interrupted reads are repeated; any
 * other error drops the text read so far.
 */
#include "platform/StandardInput.h"

#include <unistd.h>

#include <array>
#include <cerrno>

namespace quill {

Result<std::string> ReadStandardInput() {
  std::string text;
  std::array<char, 64 * 1024> block{};
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, block.data(), block.size());
    if (got == 0) return text;
    if (got > 0) {
      text.append(block.data(), static_cast<std::size_t>(got));
    } else if (errno != EINTR) {
      return Error{ErrorAction::Read, "standard input", LastSystemError()};
    }
  }
}

}  // namespace quill

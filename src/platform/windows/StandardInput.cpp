/*
 * Collects standard input to its end, in blocks of up to 64 KiB, as unconverted bytes; a read
 * error discards what was gathered.
 */
#include "platform/StandardInput.h"

#include <windows.h>

#include <array>

namespace quill {

Result<std::string> ReadStandardInput() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  std::string text;
  std::array<char, 64 * 1024> block{};
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(input, block.data(), static_cast<DWORD>(block.size()), &got, nullptr)) {
      // A pipe whose writer is done ends so.
      if (::GetLastError() == ERROR_BROKEN_PIPE) return text;
      return Error{ErrorAction::Read, "standard input", LastSystemError()};
    }
    // A redirected file ends with a successful read of nothing.
    if (got == 0) return text;
    text.append(block.data(), got);
  }
}

}  // namespace quill

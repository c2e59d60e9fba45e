#include "platform/WriteAll.h"

#include <windows.h>

#include <algorithm>

#include "platform/Error.h"

namespace quill {

std::error_code WriteAll(NativeFile fd, std::string_view bytes) {
  // WriteFile takes 32-bit counts; a console takes less than that at once.
  constexpr std::size_t MostAtOnce = 1 << 20;
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(std::min(bytes.size(), MostAtOnce));
    if (!::WriteFile(fd, bytes.data(), size, &written, nullptr)) return LastSystemError();
    // A write of nothing for a non-empty buffer would repeat for ever.
    if (written == 0) return std::make_error_code(std::errc::io_error);
    bytes.remove_prefix(written);
  }
  return {};
}

}  // namespace quill

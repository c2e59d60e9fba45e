/*
 * Writes a whole buffer to a descriptor in as many calls as it takes. After an error, part of the
 * bytes may already be out, and the caller is not told how many.
 */
#include "platform/WriteAll.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace quill {

std::error_code WriteAll(NativeFile fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A non-blocking descriptor is full: poll waits without a time limit until it takes more,
      // where retrying at once would spin.
      pollfd ready{fd, POLLOUT, 0};
      if (::poll(&ready, 1, -1) < 0 && errno != EINTR) return {errno, std::generic_category()};
      continue;
    }
    // A write of nothing for a non-empty buffer would repeat for ever.
    return written < 0 ? std::error_code{errno, std::generic_category()} : std::make_error_code(std::errc::io_error);
  }
  return {};
}

}  // namespace quill

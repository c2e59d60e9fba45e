#include "platform/TemporaryName.h"

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

namespace quill::TemporaryName {

std::uint64_t RandomSeed() {
  std::uint64_t seed = 0;
  if (::getrandom(&seed, sizeof seed, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof seed)) return seed;
  // No entropy yet (early boot): the names need only differ, and O_EXCL
  // makes sure of that.
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return (static_cast<std::uint64_t>(now.tv_sec) << 32) ^ static_cast<std::uint64_t>(now.tv_nsec) ^
         static_cast<std::uint64_t>(::getpid());
}

}  // namespace quill::TemporaryName

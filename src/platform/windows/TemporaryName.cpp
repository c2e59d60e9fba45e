/*
 * Builds a 64-bit seed from two 32-bit draws of std::random_device.
 */
#include "platform/TemporaryName.h"

namespace quill::TemporaryName {

std::uint64_t RandomSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) | device();
}

}  // namespace quill::TemporaryName

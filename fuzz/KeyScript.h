#pragma once
// Keys for the screen fuzz targets, taken from the input: a 0 byte makes
// the next byte an extended key's scan code, any other byte is typed.

#include <vector>

#include "FuzzSupport.h"
#include "screen/KeyCodes.h"

namespace quill::fuzz {

inline std::vector<Key> TakeKeys(InputReader& input, std::size_t most) {
  std::vector<Key> keys;
  while (!input.Empty() && keys.size() < most) {
    const std::uint8_t byte = input.Byte();
    if (byte != 0) {
      keys.push_back(Key::Char(byte));
    } else if (const std::uint8_t scan = input.Byte(); scan != 0) {
      keys.push_back(Key::Scan(scan));
    }
  }
  return keys;
}

}  // namespace quill::fuzz

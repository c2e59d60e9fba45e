#pragma once
// A count as the program's lines write it: "1,247".

#include <cstddef>
#include <string>

namespace quill {

// The thousands parted by commas; appended digit by digit, not inserted:
// g++ 12 at -O3 takes an insert into a short string for an overlapping copy.
inline std::string Thousands(std::size_t count) {
  const std::string digits = std::to_string(count);
  std::string parted;
  for (std::size_t at = 0; at < digits.size(); ++at) {
    if (at > 0 && (digits.size() - at) % 3 == 0) parted += ',';
    parted += digits[at];
  }
  return parted;
}

}  // namespace quill

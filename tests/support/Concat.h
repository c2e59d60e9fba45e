#pragma once
// Byte strings put together by appending into one string sized up front.
// g++ 12 at -O3 takes "literal" + std::string(...) (an insert at the front)
// for a memcpy whose ranges may overlap and warns (-Wrestrict, a known
// false positive); appending gives it nothing to warn about.

#include <initializer_list>
#include <string>
#include <string_view>

namespace quill::test_support {

inline std::string Concat(std::initializer_list<std::string_view> pieces) {
  std::size_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  std::string out;
  out.reserve(size);
  for (const std::string_view piece : pieces) out += piece;
  return out;
}

}  // namespace quill::test_support

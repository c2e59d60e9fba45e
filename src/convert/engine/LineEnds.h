#pragma once
// Where the next line of a list ends: the first CR, LF or Ctrl-Z. Lines
// are short and a block holds thousands, so the search looks at many
// bytes a step rather than one.

#include <cstddef>
#include <string_view>

namespace quill {

// The offset of the first CR, LF or Ctrl-Z in bytes from offset from on;
// bytes.size() when there is none.
std::size_t FindLineEnd(std::string_view bytes, std::size_t from);

// The same, eight bytes a step in plain integers: what FindLineEnd does
// where the processor has no vector unit it knows, kept apart so that its
// tests run everywhere.
std::size_t FindLineEndInWords(std::string_view bytes, std::size_t from);

}  // namespace quill

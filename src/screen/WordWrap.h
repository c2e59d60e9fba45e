#pragma once
// Cutting a line of text into rows at blanks.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// The text cut into rows of at most width columns (one byte each), at
// blanks where it can be; a word longer than a row is cut where the row
// ends. The blank at a break belongs to neither row.
std::vector<std::string> WrapAtWords(std::string_view text, std::size_t width);

}  // namespace quill

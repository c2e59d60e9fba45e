#pragma once
// Looking for a text in the canvas, as a reader sees it: glyph by glyph
// within one row, letters in either case alike (ASCII and the CP437
// letters that come in pairs, such as Ç and ç, Ä and ä). Pure.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/ScreenModel.h"
#include "view/Canvas.h"

namespace quill {

// The letter in small case where it has a pair; any other byte as it is.
std::uint8_t FoldCase(std::uint8_t glyph);
// Every byte folded.
std::string FoldCase(std::string_view text);

// The columns (from 1) where folded starts in the row, in order; matches
// do not overlap. Nothing for an empty text.
std::vector<int> MatchColumns(std::span<const Cell> row, std::string_view folded);

enum class SearchDirection { Down, Up };

// The first row from `from` on, towards the canvas's end or its start,
// that holds folded; a row outside the canvas is where the search begins
// only when the direction leads into it.
std::optional<int> FindRow(const Canvas& canvas, std::string_view folded, int from, SearchDirection direction);

}  // namespace quill

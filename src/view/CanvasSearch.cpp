/*
 * Texts are compared with canvas rows byte by byte in folded form. The caller passes the text
 * already folded, while glyphs are folded during the comparison, so the canvas stays unchanged.
 * FindRow looks for a row that holds the text and MatchColumns lists the places within one row;
 * both rest on MatchesAt and find nothing for an empty text.
 */
#include "view/CanvasSearch.h"

#include <algorithm>
#include <array>

namespace quill {

namespace {

// Small letter, capital letter: the CP437 letters with a partner in the
// other case.
constexpr std::array<std::array<std::uint8_t, 2>, 8> Cp437Pairs = {{
    {0x87, 0x80},  // ç Ç
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x84, 0x8E},  // ä Ä
    {0x86, 0x8F},  // å Å
    {0x91, 0x92},  // æ Æ
    {0x94, 0x99},  // ö Ö
    {0xA4, 0xA5},  // ñ Ñ
}};

// The caller must make sure that the text fits in the row from this position on.
bool MatchesAt(std::span<const Cell> row, std::size_t at, std::string_view folded) {
  for (std::size_t index = 0; index < folded.size(); ++index) {
    if (FoldCase(row[at + index].Glyph) != static_cast<std::uint8_t>(folded[index])) return false;
  }
  return true;
}

bool RowHolds(std::span<const Cell> row, std::string_view folded) {
  // Written as a sum because row.size() - folded.size() would wrap to a huge number for a text
  // longer than the row.
  for (std::size_t at = 0; at + folded.size() <= row.size(); ++at) {
    if (MatchesAt(row, at, folded)) return true;
  }
  return false;
}

}  // namespace

std::uint8_t FoldCase(std::uint8_t glyph) {
  if (glyph >= 'A' && glyph <= 'Z') return static_cast<std::uint8_t>(glyph - 'A' + 'a');
  for (const auto& pair : Cp437Pairs) {
    if (glyph == pair[1]) return pair[0];
  }
  return glyph;
}

std::string FoldCase(std::string_view text) {
  std::string folded(text);
  for (char& byte : folded) byte = static_cast<char>(FoldCase(static_cast<std::uint8_t>(byte)));
  return folded;
}

std::vector<int> MatchColumns(std::span<const Cell> row, std::string_view folded) {
  std::vector<int> columns;
  if (folded.empty() || folded.size() > row.size()) return columns;
  for (std::size_t at = 0; at + folded.size() <= row.size();) {
    if (MatchesAt(row, at, folded)) {
      columns.push_back(static_cast<int>(at) + 1);
      // Goes past the whole match: "aa" in a row of "aaaa" gives columns 1 and 3, not 2.
      at += folded.size();
    } else {
      ++at;
    }
  }
  return columns;
}

std::optional<int> FindRow(const Canvas& canvas, std::string_view folded, int from, SearchDirection direction) {
  if (folded.empty()) return std::nullopt;
  if (direction == SearchDirection::Down) {
    for (int row = std::max(from, 1); row <= canvas.Rows(); ++row) {
      if (RowHolds(canvas.Row(row), folded)) return row;
    }
  } else {
    // In a canvas of 50 rows, a search up from 60 starts at row 50, and one from 0 finds nothing.
    for (int row = std::min(from, canvas.Rows()); row >= 1; --row) {
      if (RowHolds(canvas.Row(row), folded)) return row;
    }
  }
  return std::nullopt;
}

}  // namespace quill

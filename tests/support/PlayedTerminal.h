/*
 * Play walks the bytes once and hands each position to PlaySequence or PlayGlyph, which return the
 * position after what they took. Both work on the same state: a grid of cells, a cursor counted
 * from 1, a pen that SGR sequences set, and a flag for a wrap that is due but not yet done. A
 * glyph is stored with the pen of that moment, so colours have to come before the text they apply
 * to. The state carries over from one Play to the next, but a sequence has to be whole within one
 * call.
 */
#pragma once
// A small terminal that plays the renderer's output: it knows exactly the
// sequences the renderer may send and fails the test on anything else, on
// a write past its last column (a wrap) and on a scroll. An erase takes the
// terminal's own default colours, as on a terminal without back-colour
// erase (tmux and screen as terminfo describes them, the BBS terminals),
// unless it is made with back-colour erase; so a renderer that erases where
// that would not give the screen's background is caught.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "screen/AnsiColourOrder.h"

namespace quill::test_support {

class PlayedTerminal {
 public:
  // Colours as the renderer's modes give them: 0xRRGGBB, an xterm table
  // entry, or a VGA text colour 0..15 (from 30-37, 90-97 and 40-47, bold
  // making 30-37 bright).
  static constexpr std::uint32_t DefaultColour = 0xFFFFFFFF;
  // ORed into a colour 0..7 it gives the bright one, 4 becoming 12; ShownForeground also uses it
  // as the bound of the basic colours.
  static constexpr std::uint32_t BrightBit = 8;

  struct Shown {
    std::string Glyph = " ";  // the bytes of one glyph as they came
    std::uint32_t Foreground = DefaultColour;
    std::uint32_t Background = DefaultColour;
    bool Blink = false;
  };

  enum class Glyphs { Utf8, OneByte };
  enum class Erase { DefaultColours, BackColour };

  PlayedTerminal(int columns, int rows, Glyphs glyphs = Glyphs::Utf8, Erase erase = Erase::DefaultColours);

  void Play(const std::string& bytes);

  // Both count from 1 and the caller keeps them in range. On 80 columns, column 3 of row 2 is cell
  // 1 * 80 + 2 = 82.
  const Shown& At(int column, int row) const {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
  }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int CursorColumn() const { return column_; }
  int CursorRow() const { return row_; }
  bool CursorVisible() const { return cursorVisible_; }
  int CursorShapeParameter() const { return shape_; }
  int GlyphsWritten() const { return glyphsWritten_; }
  int Clears() const { return clears_; }
  int LineErases() const { return lineErases_; }

 private:
  // Bold is kept apart from the colour, so bold and a basic foreground give the same bright colour
  // in either order.
  struct Pen {
    std::uint32_t Foreground = DefaultColour;
    std::uint32_t Background = DefaultColour;
    bool Bold = false;
    bool Blink = false;
  };

  std::size_t PlaySequence(const std::string& bytes, std::size_t at);
  void PlaySgr(const std::string& parameters);
  std::size_t PlayGlyph(const std::string& bytes, std::size_t at);
  Shown& CellAt(int column, int row) { return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)]; }
  Shown Erased() const;
  std::uint32_t ShownForeground() const;

  int columns_;
  int rows_;
  Glyphs glyphs_;
  Erase erase_;
  std::vector<Shown> cells_;
  int column_ = 1;
  int row_ = 1;
  // Set when a glyph fills the last column: the cursor stays there, and only a further glyph
  // counts as a wrap. A cursor move or a line erase drops it.
  bool pendingWrap_ = false;
  Pen pen_{};
  bool cursorVisible_ = true;
  // Stays -1 until a cursor-shape sequence arrives.
  int shape_ = -1;
  int glyphsWritten_ = 0;
  int clears_ = 0;
  int lineErases_ = 0;
};

inline PlayedTerminal::PlayedTerminal(int columns, int rows, Glyphs glyphs, Erase erase)
    : columns_(columns),
      rows_(rows),
      glyphs_(glyphs),
      erase_(erase),
      cells_(static_cast<std::size_t>(columns * rows)) {}

inline void PlayedTerminal::Play(const std::string& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == 0x1B) {
      at = PlaySequence(bytes, at);
    } else {
      // Carriage return and line feed count too. Playing stops here, so the cells keep what they
      // had before this byte.
      if (byte < 0x20) {
        ADD_FAILURE() << "raw control byte " << int{byte} << " at " << at;
        return;
      }
      at = PlayGlyph(bytes, at);
    }
  }
}

inline PlayedTerminal::Shown PlayedTerminal::Erased() const {
  if (erase_ == Erase::BackColour) return Shown{" ", ShownForeground(), pen_.Background, false};
  return Shown{};
}

// Bold brightens a foreground of the eight ANSI colours, as ANSI.SYS shows it.
inline std::uint32_t PlayedTerminal::ShownForeground() const {
  // The default colour lies far above 8, so bold leaves it as it is.
  const bool basic = pen_.Foreground < BrightBit;
  return basic && pen_.Bold ? pen_.Foreground | BrightBit : pen_.Foreground;
}

// Plays the sequence whose ESC is at the given position and returns the position after its final
// byte: for ESC [ 2 J at 0 that is 4.
inline std::size_t PlayedTerminal::PlaySequence(const std::string& bytes, std::size_t at) {
  EXPECT_LT(at + 1, bytes.size());
  EXPECT_EQ(bytes[at + 1], '[') << "ESC not followed by [ at " << at;
  std::size_t end = at + 2;
  std::string parameters;
  // The space belongs to the cursor-shape form, ESC [ 2 space q.
  while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';' ||
                                bytes[end] == '?' || bytes[end] == ' ')) {
    parameters += bytes[end++];
  }
  if (end >= bytes.size()) {
    ADD_FAILURE() << "unterminated sequence at " << at;
    return bytes.size();
  }
  const char final = bytes[end];
  if (final == 'H') {
    int row = 1;
    int column = 1;
    if (!parameters.empty()) {
      EXPECT_EQ(std::sscanf(parameters.c_str(), "%d;%d", &row, &column), 2) << parameters;
    }
    EXPECT_TRUE(row >= 1 && row <= rows_ && column >= 1 && column <= columns_)
        << "cursor sent off the terminal: " << parameters;
    // The check above records a failure but does not end the test, so the clamp keeps later writes
    // inside cells_.
    row_ = std::clamp(row, 1, rows_);
    column_ = std::clamp(column, 1, columns_);
    pendingWrap_ = false;
  } else if (final == 'J') {
    EXPECT_EQ(parameters, "2");
    ++clears_;
    // The cursor stays where it is; going home takes a sequence of its own.
    std::fill(cells_.begin(), cells_.end(), Erased());
  } else if (final == 'K') {
    EXPECT_TRUE(parameters.empty() || parameters == "0") << parameters;
    ++lineErases_;
    for (int column = column_; column <= columns_; ++column) CellAt(column, row_) = Erased();
    pendingWrap_ = false;
  } else if (final == 'm') {
    PlaySgr(parameters);
  } else if (final == 'l' || final == 'h') {
    EXPECT_EQ(parameters, "?25");
    cursorVisible_ = final == 'h';
  } else if (final == 'q') {
    EXPECT_TRUE(parameters == "0 " || parameters == "2 ") << parameters;
    shape_ = parameters[0] - '0';
  } else {
    ADD_FAILURE() << "unexpected sequence ending in " << final;
  }
  return end + 1;
}

// Splits the numbers first and then walks them by index, because 38 and 48 take the numbers after
// them as arguments. Example: 0;38;2;1;2;3 resets the pen and sets the foreground to 1 << 16 | 2
// << 8 | 3 = 0x010203.
inline void PlayedTerminal::PlaySgr(const std::string& parameters) {
  std::vector<int> numbers;
  std::size_t from = 0;
  while (from <= parameters.size()) {
    const std::size_t semicolon = std::min(parameters.find(';', from), parameters.size());
    // std::stoi throws on an empty number, so a reset has to be written as 0 and not left out.
    numbers.push_back(std::stoi(parameters.substr(from, semicolon - from)));
    from = semicolon + 1;
  }
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const int n = numbers[i];
    if (n == 0) {
      pen_ = Pen{};
    } else if (n == 1) {
      pen_.Bold = true;
    } else if (n == 5 || n == 25) {
      pen_.Blink = n == 5;
    } else if ((n == 38 || n == 48) && i + 4 < numbers.size() && numbers[i + 1] == 2) {
      const auto rgb = static_cast<std::uint32_t>(numbers[i + 2] << 16 | numbers[i + 3] << 8 | numbers[i + 4]);
      (n == 38 ? pen_.Foreground : pen_.Background) = rgb;
      // Passes the 2 and the three components; the loop's own step passes the 38 or 48.
      i += 4;
    } else if ((n == 38 || n == 48) && i + 2 < numbers.size() && numbers[i + 1] == 5) {
      (n == 38 ? pen_.Foreground : pen_.Background) = static_cast<std::uint32_t>(numbers[i + 2]);
      i += 2;
    } else if (n >= 30 && n <= 37) {
      // ANSI and VGA number the eight colours differently: red is 1 in ANSI and 4 in VGA.
      pen_.Foreground = VgaColourOfAnsi(static_cast<std::uint8_t>(n - 30));
    } else if (n >= 90 && n <= 97) {
      pen_.Foreground = VgaColourOfAnsi(static_cast<std::uint8_t>(n - 90)) | BrightBit;
    } else if (n >= 40 && n <= 47) {
      pen_.Background = VgaColourOfAnsi(static_cast<std::uint8_t>(n - 40));
    } else {
      ADD_FAILURE() << "unexpected SGR parameter " << n << " in " << parameters;
    }
  }
}

inline std::size_t PlayedTerminal::PlayGlyph(const std::string& bytes, std::size_t at) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  std::size_t length = 1;
  if (glyphs_ == Glyphs::Utf8) {
    // The high bits of the lead byte give the length: E2h >> 4 is 14, so three bytes. A
    // continuation byte is not told apart here.
    length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte, 7Fh >> 3 = 0Fh for three bytes. The code
    // point serves only the control check; the cell keeps the bytes as they came.
    char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t part = 1; part < length && at + part < bytes.size(); ++part) {
      codePoint = (codePoint << 6) | (static_cast<unsigned char>(bytes[at + part]) & 0x3F);
    }
    EXPECT_FALSE(codePoint == 0x7F || (codePoint >= 0x80 && codePoint < 0xA0))
        << "control code point " << static_cast<std::uint32_t>(codePoint);
  }
  // The wrap is played out after the failure, so later glyphs land on the next row. On the last
  // row the cells are not moved up and the row is written over.
  if (pendingWrap_) {
    ADD_FAILURE() << "write past the last column of row " << row_;
    column_ = 1;
    if (row_ == rows_)
      ADD_FAILURE() << "the terminal scrolled";
    else
      ++row_;
    pendingWrap_ = false;
  }
  CellAt(column_, row_) = Shown{bytes.substr(at, length), ShownForeground(), pen_.Background, pen_.Blink};
  ++glyphsWritten_;
  if (column_ == columns_)
    pendingWrap_ = true;
  else
    ++column_;
  return at + length;
}

}  // namespace quill::test_support

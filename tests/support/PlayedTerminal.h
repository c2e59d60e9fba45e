#pragma once
// A small terminal that plays the renderer's output: it knows exactly the
// sequences the renderer may send and fails the test on anything else, on
// a write past its last column (a wrap) and on a scroll. An erase takes the
// terminal's own default colours, as on a terminal without back-colour
// erase (tmux and screen as terminfo describes them, the BBS terminals),
// unless it is made with back-colour erase; so a renderer that erases where
// that would not give the screen's background is caught.

#include <cstdint>
#include <string>
#include <vector>

namespace quill::test_support {

class PlayedTerminal {
 public:
  // Colours as the renderer's modes give them: 0xRRGGBB, an xterm table
  // entry, or a VGA text colour 0..15 (from 30-37, 90-97 and 40-47, bold
  // making 30-37 bright).
  static constexpr std::uint32_t DefaultColour = 0xFFFFFFFF;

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
  bool pendingWrap_ = false;
  Pen pen_{};
  bool cursorVisible_ = true;
  int shape_ = -1;
  int glyphsWritten_ = 0;
  int clears_ = 0;
  int lineErases_ = 0;
};

}  // namespace quill::test_support

#pragma once
// Lays a file out on a canvas the way an ANSI-BBS terminal draws it when a
// board sends it: CP437 glyphs, CR, LF, BS, TAB, the ANSI.SYS colour and
// cursor sequences, and with PCBoard codes on also "@X" colours and
// "@CLS@". Pure: bytes in, cells out.

#include <cstdint>
#include <string>
#include <string_view>

#include "view/Canvas.h"
#include "view/ControlSequence.h"

namespace quill {

struct LayoutOptions {
  bool PcbCodes = false;
  int RowLimit = Canvas::DefaultRowLimit;
};

// The terminal's state as the bytes come; exposed so that tests and the
// fuzz target can look at it.
class CanvasLayout {
 public:
  explicit CanvasLayout(LayoutOptions options = {});

  // The bytes in file order, in pieces of any size: an "@X" or "@CLS@" cut
  // by the end of one piece waits for the next.
  void Write(std::string_view bytes);
  // The file ended: bytes held back as the start of a PCBoard code are text.
  void Finish();
  // Ctrl-Z came, or the drawing reached the canvas's last row.
  bool Ended() const { return ended_; }

  const Canvas& Drawing() const { return canvas_; }
  Canvas TakeDrawing() { return std::move(canvas_); }
  int CursorColumn() const { return column_; }
  // Up to one past the canvas's last row: the cursor may wait there, and
  // only drawing on that row ends the layout.
  int CursorRow() const { return row_; }
  std::uint8_t Attr() const;
  // The lowest row a cursor move may reach: the screen's height below the
  // lowest row drawn on or reached by a line end.
  int LowestReachableRow() const;
  const ControlSequence& Sequence() const { return sequence_; }

 private:
  enum class State { Text, Escape, Sequence };

  void Take(std::string_view bytes, bool moreFollows);
  // Each returns how many bytes of the rest it consumed.
  std::size_t TakeText(std::string_view rest);
  std::size_t TakePcbCode(std::string_view rest);
  void TakeControl(std::uint8_t byte);
  void Draw(std::uint8_t glyph);
  void LineFeed();
  void RunSequence();
  void SelectGraphics();
  void EraseInDisplay(int mode);
  void EraseInLine(int mode);
  void MoveTo(int column, int row);
  void SetAttr(std::uint8_t attr);
  bool EnsureRow();  // false, and the layout ends, past the last row
  Cell BlankCell() const { return Cell{' ', Attr()}; }

  LayoutOptions options_;
  Canvas canvas_;
  ControlSequence sequence_;
  State state_ = State::Text;
  bool ended_ = false;
  int column_ = 1;
  int row_ = 1;
  int savedColumn_ = 1;
  int savedRow_ = 1;
  int bottom_ = 0;    // the lowest row drawn on or reached by a line end; 0 on a cleared screen
  std::string held_;  // the start of a PCBoard code at the end of a piece
  bool holdAllowed_ = true;
  std::uint8_t foreground_ = 7;  // 0..7; light is separate, as SGR 1 sets it
  std::uint8_t background_ = 0;
  bool light_ = false;
  bool blink_ = false;
};

Canvas LayOutCanvas(std::string_view bytes, const LayoutOptions& options = {});

}  // namespace quill

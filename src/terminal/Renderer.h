#pragma once
// Brings a terminal to show the emulated screen. It remembers what the
// terminal shows now (each cell's glyph and colours, the cursor) and sends
// only what looks different: changed cells (a blank only where its
// background changed: its foreground shows nowhere), a cursor move only
// where the next changed cell is not under the terminal's cursor, colours
// only when they change. Pure: screens in, bytes out.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "screen/Frontend.h"
#include "screen/ScreenModel.h"
#include "terminal/GlyphEncoding.h"
#include "terminal/TerminalColours.h"

namespace quill {

struct TerminalSize {
  int Columns = ScreenModel::Columns;
  int Rows = ScreenModel::Rows;
  friend constexpr bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// Whether the terminal named by TERM takes DECSCUSR (ESC [ n SP q) for the
// cursor's shape; the Linux console and the old VTs print it instead.
bool TerminalTakesCursorShape(const char* term);

class Renderer {
 public:
  // Glyphs go out in the terminal's character set (UTF-8 by default). With
  // the ANSI.SYS colour mode the terminal is taken for an ANSI.SYS one in
  // every respect: cursor position, colours and erase only, so the cursor
  // is never hidden nor shaped. A terminal with back-colour erase (terminfo
  // "bce") erases in the current background, so blanks to a row's end or a
  // screen of them can go out as one erase; any other erases in its own
  // default colours, which no cell of the screen has.
  Renderer(ColourMode mode, bool cursorShapes, TerminalSize size, GlyphEncoding glyphs = GlyphEncoding::Utf8(),
           bool backColourErase = false);

  // The bytes that make the terminal show this screen. The first call, and
  // the first after Invalidate or a size change, repaints everything.
  std::string Render(const ScreenModel& screen);
  // The same for a surface taller than the screen, in the screen's colours
  // and with its cursor; a change of height repaints everything.
  std::string RenderSurface(const ScreenModel& screen, const TallSurface& surface);
  // The bytes that paint the last rendered screen again, whole: for when
  // the terminal lost what it showed (after a stop, a resize).
  std::string Redraw();
  // The terminal's content, colours and cursor are no longer known.
  void Invalidate();
  // The 80x25 screen stands at the top left; a smaller terminal gets only
  // what fits.
  void SetSize(TerminalSize size);
  TerminalSize Size() const { return size_; }

 private:
  struct ShownCell {
    std::uint8_t Glyph = ' ';
    CellStyle Style{};
    friend constexpr bool operator==(const ShownCell&, const ShownCell&) = default;
  };
  struct CursorPlace {
    int Column = 1;
    int Row = 1;
    friend constexpr bool operator==(const CursorPlace&, const CursorPlace&) = default;
  };
  using CellArray = std::vector<ShownCell>;

  // Blanks look alike whatever their foreground.
  static bool LooksSame(const ShownCell& shown, const ShownCell& wanted);
  // The style a cell goes out in: a blank keeps the foreground in force.
  CellStyle StyleToSend(const ShownCell& wanted) const;
  bool ErasesInScreen() const;

  // cells: rows of 80 from the top, the screen's or a surface's.
  std::string RenderCells(const ScreenModel& screen, std::span<const Cell> cells);
  std::string Emit();
  // Erases the whole terminal, in the style or else in its default colours.
  void EraseScreen(std::string& out, const std::optional<CellStyle>& style);
  // The blank style most of the wanted screen has, where an erase in it
  // leaves fewer cells to send than there are now.
  std::optional<CellStyle> GroundWorthErasing() const;
  std::optional<CellStyle> MostCommonGround() const;
  // Blanks from the cell to the row's end go out as one erase where that
  // is shorter; false where it is not.
  bool EraseToRowEnd(std::string& out, int column, int row);
  void EmitCells(std::string& out);
  void SendCell(std::string& out, int column, int row);
  void EmitCursor(std::string& out);
  void MoveTerminalCursor(std::string& out, CursorPlace place);
  bool RewriteUpTo(std::string& out, CursorPlace place, std::size_t moveBytes);

  TerminalColours colours_;
  GlyphEncoding glyphs_;
  bool cursorVisibility_;
  std::optional<std::array<CellStyle, 256>> styles_;  // for stylesPalette_
  std::array<Rgb6, 16> stylesPalette_{};
  bool cursorShapes_;
  bool backColourErase_;
  TerminalSize size_;

  // What the last Render asked for.
  int rows_ = ScreenModel::Rows;
  CellArray wanted_ = CellArray(static_cast<std::size_t>(ScreenModel::Columns * ScreenModel::Rows));
  CursorPlace wantedCursor_{};
  CursorLook wantedLook_ = CursorLook::Default;
  bool rendered_ = false;

  // What the terminal shows; each part is unknown until sent once.
  CellArray shown_ = CellArray(static_cast<std::size_t>(ScreenModel::Columns * ScreenModel::Rows));
  bool shownValid_ = false;
  std::optional<CellStyle> shownStyle_;
  std::optional<CursorPlace> terminalCursor_;
  std::optional<bool> cursorVisible_;
  std::optional<CursorLook> shownLook_;
};

// The bytes that reset the colours and show the cursor (where the terminal
// knows that sequence: an ANSI.SYS one does not) in its default shape.
std::string TerminalRestoreSequence(bool cursorShapes, bool cursorVisibility = true);

}  // namespace quill

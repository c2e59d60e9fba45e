#include "terminal/Renderer.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "screen/Cp437.h"

namespace quill {

namespace {

std::size_t IndexOf(int column, int row) {
  return static_cast<std::size_t>((row - 1) * ScreenModel::Columns + (column - 1));
}

void AppendCursorPosition(std::string& out, int column, int row) {
  out += "\x1b[";
  out += std::to_string(row);
  out += ';';
  out += std::to_string(column);
  out += 'H';
}

}  // namespace

bool TerminalTakesCursorShape(const char* term) {
  if (term == nullptr) return false;
  const std::string_view name(term);
  for (const std::string_view refuses : {"linux", "vt1", "vt2", "cons", "dumb"}) {
    if (name.starts_with(refuses)) return false;
  }
  return !name.empty();
}

Renderer::Renderer(ColourMode mode, bool cursorShapes, TerminalSize size, GlyphEncoding glyphs)
    : colours_(mode),
      glyphs_(std::move(glyphs)),
      cursorVisibility_(mode != ColourMode::AnsiSys),
      cursorShapes_(cursorShapes && mode != ColourMode::AnsiSys),
      size_(size) {}

void Renderer::Invalidate() {
  shownValid_ = false;
  shownStyle_.reset();
  terminalCursor_.reset();
  cursorVisible_.reset();
  shownLook_.reset();
}

void Renderer::SetSize(TerminalSize size) {
  size_ = TerminalSize{std::max(size.Columns, 0), std::max(size.Rows, 0)};
  Invalidate();
}

std::string Renderer::Render(const ScreenModel& screen) {
  std::array<Cell, ScreenModel::Columns * ScreenModel::Rows> cells{};
  for (int row = 1; row <= ScreenModel::Rows; ++row) {
    for (int column = 1; column <= ScreenModel::Columns; ++column)
      cells[IndexOf(column, row)] = screen.CellAt(column, row);
  }
  return RenderCells(screen, cells);
}

std::string Renderer::RenderSurface(const ScreenModel& screen, const TallSurface& surface) {
  return RenderCells(screen, surface.Cells);
}

std::string Renderer::RenderCells(const ScreenModel& screen, std::span<const Cell> cells) {
  if (const auto rows = static_cast<int>(cells.size() / ScreenModel::Columns); rows != rows_) {
    rows_ = rows;
    wanted_.assign(cells.size(), ShownCell{});
    shown_.assign(cells.size(), ShownCell{});
    shownValid_ = false;
  }
  // Resolving colours (the 256-colour search above all) is the costly part;
  // the palette seldom changes between two renders.
  std::array<Rgb6, 16> palette{};
  for (std::uint8_t colour = 0; colour < 16; ++colour) palette[colour] = screen.TextColour(colour);
  if (!styles_ || palette != stylesPalette_) {
    styles_ = colours_.StyleTable(screen);
    stylesPalette_ = palette;
  }
  const auto& styles = *styles_;
  for (std::size_t index = 0; index < cells.size(); ++index)
    wanted_[index] = ShownCell{cells[index].Glyph, styles[cells[index].Attr]};
  wantedCursor_ = CursorPlace{screen.CursorColumn(), screen.CursorRow()};
  wantedLook_ = screen.CursorShape();
  rendered_ = true;
  return Emit();
}

std::string Renderer::Redraw() {
  Invalidate();
  if (!rendered_) return {};
  return Emit();
}

std::string Renderer::Emit() {
  std::string out;
  if (size_.Columns < 1 || size_.Rows < 1) return out;
  if (!shownValid_) {
    // Default colours for the part of a larger terminal outside the screen.
    out += "\x1b[0m\x1b[H\x1b[2J";
    shownStyle_.reset();
    terminalCursor_ = CursorPlace{1, 1};
  }
  EmitCells(out);
  shownValid_ = true;
  EmitCursor(out);
  return out;
}

void Renderer::MoveTerminalCursor(std::string& out, CursorPlace place) {
  if (terminalCursor_ == place) return;
  AppendCursorPosition(out, place.Column, place.Row);
  terminalCursor_ = place;
}

void Renderer::EmitCells(std::string& out) {
  const int lastColumn = std::min(ScreenModel::Columns, size_.Columns);
  const int lastRow = std::min(rows_, size_.Rows);
  for (int row = 1; row <= lastRow; ++row) {
    for (int column = 1; column <= lastColumn; ++column) {
      const std::size_t index = IndexOf(column, row);
      const ShownCell& wanted = wanted_[index];
      if (shownValid_ && shown_[index] == wanted) continue;
      MoveTerminalCursor(out, CursorPlace{column, row});
      colours_.AppendSgrChange(out, shownStyle_, wanted.Style);
      shownStyle_ = wanted.Style;
      // Every byte goes out as its glyph (or a stand-in that shows), so
      // screen content can never form a control sequence of its own.
      glyphs_.Append(out, wanted.Glyph);
      shown_[index] = wanted;
      // In the terminal's last column the cursor waits to wrap; where it
      // stands then differs between terminals, so it is not relied on.
      if (column == size_.Columns)
        terminalCursor_.reset();
      else
        terminalCursor_ = CursorPlace{column + 1, row};
    }
  }
}

void Renderer::EmitCursor(std::string& out) {
  const bool visible = wantedLook_ != CursorLook::Hidden;
  if (!visible && cursorVisibility_ && cursorVisible_ != false) {
    out += "\x1b[?25l";
    cursorVisible_ = false;
  }
  // Placed even while hidden: where the program ends, the shell's prompt follows.
  MoveTerminalCursor(out, CursorPlace{std::min(wantedCursor_.Column, size_.Columns),
                                      std::min(wantedCursor_.Row, size_.Rows)});
  if (!visible) return;
  if (cursorShapes_ && shownLook_ != wantedLook_) {
    out += wantedLook_ == CursorLook::Block ? "\x1b[2 q" : "\x1b[0 q";
    shownLook_ = wantedLook_;
  }
  if (cursorVisibility_ && cursorVisible_ != true) {
    out += "\x1b[?25h";
    cursorVisible_ = true;
  }
}

std::string TerminalRestoreSequence(bool cursorShapes, bool cursorVisibility) {
  std::string bytes = "\x1b[0m";
  if (cursorVisibility) bytes += "\x1b[?25h";
  if (cursorShapes) bytes += "\x1b[0 q";
  return bytes;
}

}  // namespace quill

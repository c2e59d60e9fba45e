/*
 * Compares the wanted cells with a record of what the terminal shows and returns the escape
 * sequences and glyph bytes that bring the two together. A render resolves attributes to styles,
 * may erase the screen, sends the differing cells row by row and places the cursor last. The steps
 * share shown_, shownStyle_ and terminalCursor_, which must be kept in step with the bytes sent,
 * as later steps leave out what these say is already so. The returned bytes must therefore reach
 * the terminal whole and in order; where they did not, Invalidate or Redraw starts afresh.
 */
#include "terminal/Renderer.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "screen/Cp437.h"

namespace quill {

namespace {

// Columns and rows count from 1: column 1 of row 1 is index 0, column 3 of row 2 is Columns + 2.
std::size_t IndexOf(int column, int row) {
  return static_cast<std::size_t>((row - 1) * ScreenModel::Columns + (column - 1));
}

// What an erase leaves on a terminal without back-colour erase: its own
// default colours, which no colour the renderer sends can stand for.
constexpr TerminalColour TerminalDefault = 0xFFFFFFFF;
constexpr std::size_t EraseLineBytes = 3;  // ESC [ K
// An erase of the screen, with its colours, against the cells it saves.
constexpr std::size_t EraseScreenBytes = 24;

// Glyphs that show nothing but their background, so their foreground never matters.
bool IsBlank(std::uint8_t glyph) { return glyph == ' ' || glyph == 0x00 || glyph == 0xFF; }

void AppendCursorPosition(std::string& out, int column, int row) {
  out += "\x1b[";
  out += std::to_string(row);
  out += ';';
  out += std::to_string(column);
  out += 'H';
}

}  // namespace

// Names are matched by their start, so "vt1" also refuses vt100 and "vt2" vt220. A null or empty
// name gives false.
bool TerminalTakesCursorShape(const char* term) {
  if (term == nullptr) return false;
  const std::string_view name(term);
  for (const std::string_view refuses : {"linux", "vt1", "vt2", "cons", "dumb"}) {
    if (name.starts_with(refuses)) return false;
  }
  return !name.empty();
}

Renderer::Renderer(ColourMode mode, bool cursorShapes, TerminalSize size, GlyphEncoding glyphs, bool backColourErase)
    : colours_(mode),
      glyphs_(std::move(glyphs)),
      cursorVisibility_(mode != ColourMode::AnsiSys),
      cursorShapes_(cursorShapes && mode != ColourMode::AnsiSys),
      backColourErase_(backColourErase),
      size_(size) {}

// Two blanks are alike whatever their foreground: a space and a 00h on the same background need no
// bytes, unless their blink differs.
bool Renderer::LooksSame(const ShownCell& shown, const ShownCell& wanted) {
  if (IsBlank(shown.Glyph) && IsBlank(wanted.Glyph)) {
    return shown.Style.Background == wanted.Style.Background && shown.Style.Blink == wanted.Style.Blink;
  }
  return shown == wanted;
}

// A blank takes over the foreground in force, so that no colour change is sent for something that
// cannot be seen.
CellStyle Renderer::StyleToSend(const ShownCell& wanted) const {
  if (!IsBlank(wanted.Glyph) || !shownStyle_) return wanted.Style;
  return CellStyle{shownStyle_->Foreground, wanted.Style.Background, wanted.Style.Blink};
}

// An erase reaches the terminal's edges: it serves only where those are the
// screen's, and only where it leaves the current background.
bool Renderer::ErasesInScreen() const {
  return backColourErase_ && size_.Columns <= ScreenModel::Columns && size_.Rows <= rows_;
}

// An empty value means unknown and equals no wanted one, so each is sent again when next needed.
// The wanted cells stay, which is what lets Redraw work without a screen.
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

// The number of cells must be a whole multiple of Columns. Another row count than last time
// empties both records and forces an erase, as the old indexes no longer describe the terminal.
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
  // The attribute byte is the index into the style table.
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
    shownStyle_.reset();
    EraseScreen(out, GroundWorthErasing());
  } else if (const std::optional<CellStyle> ground = GroundWorthErasing()) {
    // Even a known screen is erased where so much changes that clearing it first costs less, as on
    // a switch to a mostly empty screen.
    EraseScreen(out, ground);
  }
  EmitCells(out);
  EmitCursor(out);
  return out;
}

// Without a style the caller must have emptied shownStyle_, as the reset leaves colours no
// CellStyle describes. The shown cells then get TerminalDefault, which matches no wanted
// background, so even blanks are drawn.
void Renderer::EraseScreen(std::string& out, const std::optional<CellStyle>& style) {
  if (style) {
    colours_.AppendSgrChange(out, shownStyle_, *style);
    shownStyle_ = style;
  } else {
    out += "\x1b[0m";
  }
  // The cursor goes home first, so that its place is known after the erase.
  out += "\x1b[H\x1b[2J";
  terminalCursor_ = CursorPlace{1, 1};
  std::fill(shown_.begin(), shown_.end(),
            ShownCell{' ', style.value_or(CellStyle{TerminalDefault, TerminalDefault, false})});
  shownValid_ = true;
}

std::optional<CellStyle> Renderer::MostCommonGround() const {
  const int lastColumn = std::min(ScreenModel::Columns, size_.Columns);
  const int lastRow = std::min(rows_, size_.Rows);
  // Backgrounds are few (16 at most in any mode); a short list counts them.
  std::vector<std::pair<CellStyle, std::size_t>> counts;
  for (int row = 1; row <= lastRow; ++row) {
    for (int column = 1; column <= lastColumn; ++column) {
      const ShownCell& wanted = wanted_[IndexOf(column, row)];
      // Blinking blanks are not counted, so the style chosen never blinks.
      if (!IsBlank(wanted.Glyph) || wanted.Style.Blink) continue;
      const auto same = std::find_if(counts.begin(), counts.end(), [&wanted](const auto& count) {
        return count.first.Background == wanted.Style.Background;
      });
      if (same == counts.end())
        counts.emplace_back(StyleToSend(wanted), 1);
      else
        ++same->second;
    }
  }
  if (counts.empty()) return std::nullopt;
  // On a tie the background met first, in row order, wins.
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

std::optional<CellStyle> Renderer::GroundWorthErasing() const {
  if (!ErasesInScreen()) return std::nullopt;
  const int lastColumn = std::min(ScreenModel::Columns, size_.Columns);
  const int lastRow = std::min(rows_, size_.Rows);
  // Before the first erase every cell is unknown.
  std::size_t changed = shownValid_ ? 0 : static_cast<std::size_t>(lastColumn * lastRow);
  for (int row = 1; shownValid_ && row <= lastRow; ++row) {
    for (int column = 1; column <= lastColumn; ++column) {
      const std::size_t index = IndexOf(column, row);
      if (!LooksSame(shown_[index], wanted_[index])) ++changed;
    }
  }
  // Too few changes to pay for an erase, so the counting below is spared.
  if (changed <= EraseScreenBytes) return std::nullopt;
  const std::optional<CellStyle> ground = MostCommonGround();
  if (!ground) return std::nullopt;
  std::size_t leftAfter = 0;
  const ShownCell erased{' ', *ground};
  for (int row = 1; row <= lastRow; ++row) {
    for (int column = 1; column <= lastColumn; ++column) {
      if (!LooksSame(erased, wanted_[IndexOf(column, row)])) ++leftAfter;
    }
  }
  // Cells are weighed as one byte each. With 2000 changed and 300 left after the erase, 324 is
  // less than 2000 and it pays; with 100 changed and 80 left, 104 is not less and the cells are
  // sent singly.
  if (leftAfter + EraseScreenBytes >= changed) return std::nullopt;
  return ground;
}

// The move is built first because its length is the limit for rewriting: ESC [ 5 ; 12 H takes 7
// bytes, so three one-byte cells are written again instead. An unknown cursor place always gets
// the move.
void Renderer::MoveTerminalCursor(std::string& out, CursorPlace place) {
  if (terminalCursor_ == place) return;
  std::string move;
  AppendCursorPosition(move, place.Column, place.Row);
  if (!RewriteUpTo(out, place, move.size())) out += move;
  terminalCursor_ = place;
}

// A few cells between the cursor and the next change are shorter to write
// again than a move over them, where they show as they are in the colours
// in force.
bool Renderer::RewriteUpTo(std::string& out, CursorPlace place, std::size_t moveBytes) {
  if (!terminalCursor_ || !shownStyle_ || terminalCursor_->Row != place.Row || terminalCursor_->Column > place.Column) {
    return false;
  }
  std::size_t bytes = 0;
  for (int column = terminalCursor_->Column; column < place.Column; ++column) {
    const ShownCell& wanted = wanted_[IndexOf(column, place.Row)];
    // All cells are checked before anything is written, so a refusal leaves out and shown_ as they
    // were.
    if (!LooksSame(ShownCell{wanted.Glyph, *shownStyle_}, wanted)) return false;
    bytes += glyphs_.BytesOf(wanted.Glyph).size();
    if (bytes >= moveBytes) return false;
  }
  // These cells lie left of place, so none is in the terminal's last column and the cursor cannot
  // be left waiting to wrap.
  for (int column = terminalCursor_->Column; column < place.Column; ++column) {
    ShownCell& shown = shown_[IndexOf(column, place.Row)];
    shown = ShownCell{wanted_[IndexOf(column, place.Row)].Glyph, *shownStyle_};
    glyphs_.Append(out, shown.Glyph);
  }
  return true;
}

// Works only where the row is blank in one background from column to its end. True means the rest
// of the row is done; false means nothing was sent.
bool Renderer::EraseToRowEnd(std::string& out, int column, int row) {
  if (!ErasesInScreen()) return false;
  const ShownCell& first = wanted_[IndexOf(column, row)];
  if (!IsBlank(first.Glyph) || first.Style.Blink) return false;
  const ShownCell erased{' ', StyleToSend(first)};
  std::size_t changed = 0;
  for (int at = column; at <= size_.Columns; ++at) {
    const std::size_t index = IndexOf(at, row);
    if (!LooksSame(erased, wanted_[index])) return false;
    if (!LooksSame(shown_[index], wanted_[index])) ++changed;
  }
  // Three changed cells are no dearer to send themselves; from four on the erase wins.
  if (changed <= EraseLineBytes) return false;
  MoveTerminalCursor(out, CursorPlace{column, row});
  // The colours must be in force before ESC [ K, which fills with the current background. It does
  // not move the cursor, so terminalCursor_ stays right.
  colours_.AppendSgrChange(out, shownStyle_, erased.Style);
  shownStyle_ = erased.Style;
  out += "\x1b[K";
  for (int at = column; at <= size_.Columns; ++at) shown_[IndexOf(at, row)] = erased;
  return true;
}

void Renderer::EmitCells(std::string& out) {
  const int lastColumn = std::min(ScreenModel::Columns, size_.Columns);
  const int lastRow = std::min(rows_, size_.Rows);
  for (int row = 1; row <= lastRow; ++row) {
    for (int column = 1; column <= lastColumn; ++column) {
      const std::size_t index = IndexOf(column, row);
      if (LooksSame(shown_[index], wanted_[index])) continue;
      if (EraseToRowEnd(out, column, row)) break;
      SendCell(out, column, row);
    }
  }
}

void Renderer::SendCell(std::string& out, int column, int row) {
  const std::size_t index = IndexOf(column, row);
  const ShownCell sent{wanted_[index].Glyph, StyleToSend(wanted_[index])};
  // Moved before the colours change, so that cells rewritten on the way can still use the old
  // ones.
  MoveTerminalCursor(out, CursorPlace{column, row});
  colours_.AppendSgrChange(out, shownStyle_, sent.Style);
  shownStyle_ = sent.Style;
  // Every byte goes out as its glyph (or a stand-in that shows), so
  // screen content can never form a control sequence of its own.
  glyphs_.Append(out, sent.Glyph);
  // Records the style sent, not the wanted one: for a blank the foreground may differ.
  shown_[index] = sent;
  // In the terminal's last column the cursor waits to wrap; where it
  // stands then differs between terminals, so it is not relied on.
  if (column == size_.Columns)
    terminalCursor_.reset();
  else
    terminalCursor_ = CursorPlace{column + 1, row};
}

// The cursor is hidden before it moves and shown only after, so it is not seen on the way. An
// unknown visibility differs from both true and false, so the first call always sends it.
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
    // 2 asks for a steady block, 0 for the terminal's default shape.
    out += wantedLook_ == CursorLook::Block ? "\x1b[2 q" : "\x1b[0 q";
    shownLook_ = wantedLook_;
  }
  if (cursorVisibility_ && cursorVisible_ != true) {
    out += "\x1b[?25h";
    cursorVisible_ = true;
  }
}

// The flags must say what this terminal understands, as a sequence it does not know could show up
// as text.
std::string TerminalRestoreSequence(bool cursorShapes, bool cursorVisibility) {
  std::string bytes = "\x1b[0m";
  if (cursorVisibility) bytes += "\x1b[?25h";
  if (cursorShapes) bytes += "\x1b[0 q";
  return bytes;
}

}  // namespace quill

/*
 * Keeps the cells, cursor, current attribute and palette of a text screen and applies console
 * output to them. A written byte is stored as a glyph with the current attribute unless it is one
 * of four control codes, and a line feed on the last row scrolls. The cursor never leaves the
 * grid, which lets the writing code index cells without a check.
 */
#include "screen/ScreenModel.h"

#include <algorithm>

#include "screen/ControlBytes.h"
#include "screen/TextColours.h"

namespace quill {

namespace {
constexpr std::uint8_t CursorOffBit = 0x20;
constexpr std::uint8_t ScanLinesPerCell = 16;
}  // namespace

std::array<Rgb6, 256> DefaultDac() {
  // Entries 0..63 are the EGA colours: bits 0-2 give two thirds of blue,
  // green, red, bits 3-5 one third. The upper entries repeat them.
  std::array<Rgb6, 256> dac{};
  for (int index = 0; index < 256; ++index) {
    const int ega = index % 64;
    const auto part = [ega](int primaryBit, int secondaryBit) {
      return static_cast<std::uint8_t>(((ega >> primaryBit) & 1) * 42 + ((ega >> secondaryBit) & 1) * 21);
    };
    // Red takes bits 2 and 5, green 1 and 4, blue 0 and 3: entry 20 (bits 2 and 4) becomes red 42,
    // green 21, blue 0.
    dac[static_cast<std::size_t>(index)] = Rgb6{part(2, 5), part(1, 4), part(0, 3)};
  }
  return dac;
}

std::array<std::uint8_t, 16> DefaultPaletteRegisters() {
  // Text colour 6 goes to entry 20 for brown, since entry 6 is a dark yellow (42, 42, 0). Colours
  // 8 to 15 go to 56 to 63, where all three one-third bits are set.
  return {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
}

ScreenModel::ScreenModel() : dac_(DefaultDac()), paletteRegisters_(DefaultPaletteRegisters()) {}

void ScreenModel::MoveTo(int column, int row) {
  if (column < 1 || column > Columns || row < 1 || row > Rows) return;
  cursorColumn_ = column;
  cursorRow_ = row;
}

void ScreenModel::ClearScreen() {
  cells_.fill(Cell{' ', attr_});
  cursorColumn_ = 1;
  cursorRow_ = 1;
}

void ScreenModel::SetForeground(std::uint8_t colour) {
  // Above 15 means blinking: 8Ch gives 0Ch plus the blink bit. A plain colour ends blinking, as
  // only the background bits are kept below.
  const std::uint8_t foreground =
      colour > 15 ? static_cast<std::uint8_t>((colour & TextColour::ForegroundBits) | TextColour::Blink) : colour;
  attr_ = static_cast<std::uint8_t>((attr_ & TextColour::BackgroundBits) | foreground);
}

void ScreenModel::SetBackground(std::uint8_t colour) {
  // Keeps blink and foreground; the background has three bits, so 12 becomes 4.
  attr_ = static_cast<std::uint8_t>((attr_ & 0x8F) | ((colour & 7) << 4));
}

bool ScreenModel::Write(std::uint8_t byte) {
  switch (byte) {
    case ControlByte::CarriageReturn:
      cursorColumn_ = 1;
      return false;
    case ControlByte::LineFeed:
      LineFeed();
      return false;
    case ControlByte::Backspace:
      if (cursorColumn_ > 1) --cursorColumn_;
      return false;
    case ControlByte::Bell:
      return true;
    default:
      At(cursorColumn_, cursorRow_) = Cell{byte, attr_};
      if (cursorColumn_ < Columns) {
        ++cursorColumn_;
      } else {
        // The wrap happens at once, so a glyph written at column 80 of row 25 scrolls the screen;
        // SetCell fills that cell without scrolling.
        cursorColumn_ = 1;
        LineFeed();
      }
      return false;
  }
}

int ScreenModel::Write(std::string_view bytes) {
  int bells = 0;
  for (const char byte : bytes) bells += Write(static_cast<std::uint8_t>(byte)) ? 1 : 0;
  return bells;
}

const Cell& ScreenModel::CellAt(int column, int row) const {
  // Not range-checked: the caller must keep to columns 1..80 and rows 1..25, where (80, 25) gives
  // index 1999.
  return cells_[static_cast<std::size_t>((row - 1) * Columns + (column - 1))];
}

Cell& ScreenModel::At(int column, int row) {
  return cells_[static_cast<std::size_t>((row - 1) * Columns + (column - 1))];
}

void ScreenModel::SetCell(int column, int row, Cell cell) {
  if (column < 1 || column > Columns || row < 1 || row > Rows) return;
  At(column, row) = cell;
}

void ScreenModel::SetDacEntry(std::uint8_t index, Rgb6 colour) {
  dac_[index] = Rgb6{static_cast<std::uint8_t>(colour.Red & 63), static_cast<std::uint8_t>(colour.Green & 63),
                     static_cast<std::uint8_t>(colour.Blue & 63)};
}

CursorLook ScreenModel::CursorShape() const {
  const int start = cursorStart_ & 0x1F;
  const int end = cursorEnd_ & 0x1F;
  if ((cursorStart_ & CursorOffBit) != 0 || start >= ScanLinesPerCell || start > end) return CursorLook::Hidden;
  // A cursor that starts in the lower part of the cell is the usual
  // underline; anything taller is drawn as a block.
  return start >= DefaultCursorStart - 2 ? CursorLook::Default : CursorLook::Block;
}

void ScreenModel::SetTextMode() {
  cells_.fill(Cell{' ', StartupAttr});
  cursorColumn_ = 1;
  cursorRow_ = 1;
  dac_ = DefaultDac();
  paletteRegisters_ = DefaultPaletteRegisters();
  cursorStart_ = DefaultCursorStart;
  cursorEnd_ = DefaultCursorEnd;
}

void ScreenModel::LineFeed() {
  if (cursorRow_ < Rows) {
    ++cursorRow_;
  } else {
    ScrollUp();
  }
}

void ScreenModel::ScrollUp() {
  // The destination starts before the source, so copying front to back is right for the overlap.
  // The cursor stays on the last row.
  std::copy(cells_.begin() + Columns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - Columns, cells_.end(), Cell{' ', attr_});
}

}  // namespace quill

#pragma once
// The emulated 80x25 colour text adapter: what the screen holds and how
// output moves over it. Pure state and rules, no I/O, so every cell can be
// checked in a test.

#include <array>
#include <cstdint>
#include <string_view>

namespace quill {

struct Cell {
  std::uint8_t Glyph = ' ';  // CP437 byte
  std::uint8_t Attr = 7;     // foreground | background << 4 | TextColour::Blink
  friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

// One DAC palette entry; the adapter uses the low six bits of each part.
struct Rgb6 {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;
  friend constexpr bool operator==(const Rgb6&, const Rgb6&) = default;
};

enum class CursorLook { Hidden, Default, Block };

class ScreenModel {
 public:
  static constexpr int Columns = 80;
  static constexpr int Rows = 25;
  static constexpr std::uint8_t StartupAttr = 7;
  static constexpr std::uint8_t DefaultCursorStart = 0x0D;
  static constexpr std::uint8_t DefaultCursorEnd = 0x0E;

  ScreenModel();

  // Text output, 1-based column and row.
  void MoveTo(int column, int row);  // off-screen positions are ignored
  int CursorColumn() const { return cursorColumn_; }
  int CursorRow() const { return cursorRow_; }
  void ClearScreen();
  void SetForeground(std::uint8_t colour);
  void SetBackground(std::uint8_t colour);
  std::uint8_t CurrentAttr() const { return attr_; }
  void SetCurrentAttr(std::uint8_t attr) { attr_ = attr; }
  // Writes one byte with the console's control rules; true when it was BEL.
  bool Write(std::uint8_t byte);
  // Writes every byte; returns how many of them were BEL.
  int Write(std::string_view bytes);

  const Cell& CellAt(int column, int row) const;
  void SetCell(int column, int row, Cell cell);

  // Palette: the 16 text colours pick DAC entries through the attribute
  // controller, the DAC gives the colour.
  Rgb6 DacEntry(std::uint8_t index) const { return dac_[index]; }
  void SetDacEntry(std::uint8_t index, Rgb6 colour);
  std::uint8_t PaletteRegister(std::uint8_t textColour) const { return paletteRegisters_[textColour & 15]; }
  Rgb6 TextColour(std::uint8_t textColour) const { return dac_[PaletteRegister(textColour)]; }

  // Cursor shape as the CRT controller holds it (registers 0Ah and 0Bh).
  std::uint8_t CursorStartRegister() const { return cursorStart_; }
  std::uint8_t CursorEndRegister() const { return cursorEnd_; }
  void SetCursorStartRegister(std::uint8_t value) { cursorStart_ = value; }
  void SetCursorEndRegister(std::uint8_t value) { cursorEnd_ = value; }
  CursorLook CursorShape() const;

  // Mode 3: blank screen in attribute 7, default palette and cursor. The
  // current attribute is the program's and survives the mode set.
  void SetTextMode();

 private:
  void LineFeed();
  void ScrollUp();
  Cell& At(int column, int row);

  std::array<Cell, Columns * Rows> cells_{};
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  std::uint8_t attr_ = StartupAttr;
  std::array<Rgb6, 256> dac_{};
  std::array<std::uint8_t, 16> paletteRegisters_{};
  std::uint8_t cursorStart_ = DefaultCursorStart;
  std::uint8_t cursorEnd_ = DefaultCursorEnd;
};

// The VGA's power-on DAC contents for the text modes.
std::array<Rgb6, 256> DefaultDac();
// The attribute controller's default map from text colour to DAC entry.
std::array<std::uint8_t, 16> DefaultPaletteRegisters();

}  // namespace quill

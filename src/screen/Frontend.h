#pragma once
// What stands between the emulated screen and the user: it shows the screen
// and delivers keys. The terminal, the plain-text printer for runs without a
// terminal, and the scripted front end of the tests implement it.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

#include "screen/KeyCodes.h"
#include "screen/ScreenModel.h"
#include "screen/StopRequest.h"

namespace quill {

// Not a key of the PC keyboard: while a surface is shown, ReadKey gives
// Key::Scan(WindowResizedScanCode) once the window changed size, so that
// the surface can be drawn again with SurfaceRows() rows.
inline constexpr std::uint8_t WindowResizedScanCode = 0xFF;

// Cells of the screen's width and of any height, for a program part that
// uses the whole of a window taller than the screen (the viewer). The
// emulated screen stays as it is; a surface is shown in its place.
struct TallSurface {
  explicit TallSurface(int rows = ScreenModel::Rows)
      : Rows(rows), Cells(static_cast<std::size_t>(rows) * ScreenModel::Columns) {}
  Cell& At(int column, int row) { return Cells[Index(column, row)]; }
  const Cell& At(int column, int row) const { return Cells[Index(column, row)]; }

  int Rows;
  std::vector<Cell> Cells;  // row by row from the top left

 private:
  static std::size_t Index(int column, int row) {
    return static_cast<std::size_t>(row - 1) * ScreenModel::Columns + static_cast<std::size_t>(column - 1);
  }
};

class Frontend {
 public:
  virtual ~Frontend() = default;

  // Makes the screen as it is now visible.
  virtual void Present(const ScreenModel& screen) = 0;
  virtual void Bell() = 0;
  // With wait, blocks until a key comes or a signal is pending (then it
  // returns nothing); without, returns a key only if one is there already.
  virtual std::optional<Key> ReadKey(bool wait) = 0;
  // True where keys can be read at all.
  virtual bool HasKeyboard() const = 0;
  // False where nothing is shown while the program runs (a run without a
  // terminal prints its final screen only, a quiet one nothing): what only
  // paints the screen on its way there can be left out.
  virtual bool ShowsScreens() const { return true; }
  // The stop asked for since the last call, or None; taking it clears it.
  virtual StopRequest TakeStopRequest() = 0;
  // Empties the keyboard buffer.
  virtual void DiscardKeys() = 0;
  // The program is ending with this screen: leave it on view and put the
  // terminal back.
  virtual void Finish(const ScreenModel& screen) = 0;

  // How many rows a surface may have to fill the window now: the screen's
  // where the window is too small or unknown.
  virtual int SurfaceRows() const { return ScreenModel::Rows; }
  // The fewest rows the window may have for what is shown from now on, the
  // screen's by default. A part that fills any window (the viewer) asks for
  // fewer; a window with fewer shows the size notice in its place.
  virtual void SetFewestRows(int /*rows*/) {}
  // Shows surface in place of the screen, in the colours of the screen's
  // palette and with its cursor; the next Present shows the screen again.
  // Where there is no taller window, the surface's first rows go out as
  // the screen.
  virtual void PresentSurface(const ScreenModel& screen, const TallSurface& surface) {
    ScreenModel shown = screen;
    for (int row = 1; row <= std::min(surface.Rows, ScreenModel::Rows); ++row) {
      for (int column = 1; column <= ScreenModel::Columns; ++column)
        shown.SetCell(column, row, surface.At(column, row));
    }
    Present(shown);
  }
};

}  // namespace quill

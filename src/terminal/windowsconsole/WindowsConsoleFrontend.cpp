#include "terminal/windowsconsole/WindowsConsoleFrontend.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <vector>

#include "terminal/FailureExit.h"
#include "terminal/SizeNotice.h"
#include "terminal/StopSignals.h"
#include "terminal/windowsconsole/WindowsKeyTranslation.h"

namespace quill {

namespace {

using KeyChar::CtrlC;
constexpr TerminalSize ScreenSize{ScreenModel::Columns, ScreenModel::Rows};
constexpr Key ResizeKey = Key::Scan(WindowResizedScanCode);

// Forced or probed; the probe's escape bytes are written only where the
// mode held, and VT processing stays on only for the VT path.
ConsoleOutputPath ChoosePath(WindowsConsole& console, const std::optional<std::string>& forced) {
  const char* choice = forced ? forced->c_str() : nullptr;
  ConsoleVtProbe probe;
  if (!forced || *forced != "cells") {
    probe.ModeKept = console.EnableVtProcessing();
    if (probe.ModeKept && (!forced || *forced != "vt")) probe.CursorMoved = console.EscapeMovesCursor();
  }
  const ConsoleOutputPath path = ChooseConsoleOutputPath(choice, probe);
  if (path == ConsoleOutputPath::Cells && probe.ModeKept) console.DisableVtProcessing();
  return path;
}

}  // namespace

ConsoleOutputPath ChooseConsoleOutputPath(const char* forced, ConsoleVtProbe probe) {
  const std::string_view choice = forced != nullptr ? forced : "";
  if (choice == "vt") return ConsoleOutputPath::Vt;
  if (choice == "cells") return ConsoleOutputPath::Cells;
  return probe.ModeKept && !probe.CursorMoved ? ConsoleOutputPath::Vt : ConsoleOutputPath::Cells;
}

WindowsConsoleFrontend::WindowsConsoleFrontend(std::unique_ptr<WindowsConsole> console, ConsoleSignals signals,
                                               const std::optional<std::string>& forcedPath, TimeSource now)
    : console_(std::move(console)),
      signals_(std::move(signals)),
      path_(ChoosePath(*console_, forcedPath)),
      renderer_(ColourMode::TrueColour, true, ScreenSize),
      now_(std::move(now)),
      window_(console_->WindowSize()) {}

WindowsConsoleFrontend::~WindowsConsoleFrontend() {
  // Finish was not reached (an exception on the way): the console is
  // still put back.
  console_->Restore();
}

bool WindowsConsoleFrontend::TooSmall() const {
  return TooSmallForScreen(TerminalSize{window_.Columns, window_.Rows}, fewestRows_);
}

void WindowsConsoleFrontend::SetFewestRows(int rows) {
  // A notice on view named the size needed before.
  if (rows != fewestRows_) noticeShown_ = false;
  fewestRows_ = rows;
}

void WindowsConsoleFrontend::ShowSizeNotice() {
  if (noticeShown_) return;
  noticeShown_ = true;
  const TerminalSize size{window_.Columns, window_.Rows};
  if (path_ == ConsoleOutputPath::Vt) {
    Send(SizeNotice(size, fewestRows_));
    return;
  }
  // The window blank in light grey on black, the notice from its top left.
  const std::vector<std::string> rows = SizeNoticeRows(size, fewestRows_);
  for (int row = 0; row < window_.Rows; ++row) {
    std::vector<ConsoleCell> cells(static_cast<std::size_t>(std::max(window_.Columns, 0)), ConsoleCell{});
    if (row < static_cast<int>(rows.size())) {
      const std::string& text = rows[static_cast<std::size_t>(row)];
      for (std::size_t column = 0; column < text.size() && column < cells.size(); ++column)
        cells[column].Glyph = static_cast<char16_t>(static_cast<unsigned char>(text[column]));
    }
    console_->WriteCells(row, 0, cells);
  }
  const int lastRow = std::max(static_cast<int>(rows.size()) - 1, 0);
  const int end = rows.empty() ? 0 : static_cast<int>(rows.back().size());
  console_->SetCursor(ConsoleCursor{std::min(end, window_.Columns - 1), lastRow, true, ConsoleCursor{}.SizePercent});
}

void WindowsConsoleFrontend::RenderRows(int rows) {
  if (renderer_.Size().Rows != rows) renderer_.SetSize(TerminalSize{ScreenModel::Columns, rows});
}

bool WindowsConsoleFrontend::ShowNoticeIfTooSmall() {
  if (!TooSmall()) return false;
  // What is wanted is kept for the repaint once the window is large
  // enough; the window shows the notice meanwhile.
  renderer_.Invalidate();
  cells_.Invalidate();
  ShowSizeNotice();
  return true;
}

void WindowsConsoleFrontend::ShowSurface(const ScreenModel& screen, const TallSurface& surface) {
  shown_ = &screen;
  if (ShowNoticeIfTooSmall()) return;
  if (path_ == ConsoleOutputPath::Vt) {
    RenderRows(surface.Rows);
    const std::string bytes = renderer_.RenderSurface(screen, surface);
    if (!bytes.empty()) Send(bytes);
    return;
  }
  // The screen's colours and cursor; its cells are not written, the
  // surface's rows stand in their place, all of them each time.
  const ConsoleFrame frame = cells_.Plan(screen);
  cells_.Invalidate();
  if (frame.Colours) console_->SetColourTable(*frame.Colours);
  std::vector<ConsoleCell> row(ScreenModel::Columns);
  for (int line = 0; line < surface.Rows; ++line) {
    for (int column = 0; column < ScreenModel::Columns; ++column)
      row[static_cast<std::size_t>(column)] = ConsoleCellOf(surface.At(column + 1, line + 1));
    console_->WriteCells(line, 0, row);
  }
  if (frame.Cursor) console_->SetCursor(*frame.Cursor);
}

// Asked anew each time: a console window may change its size with no event.
int WindowsConsoleFrontend::SurfaceRows() const {
  const ConsoleWindowSize window = console_->WindowSize();
  return TooSmallForScreen(TerminalSize{window.Columns, window.Rows}, fewestRows_) ? ScreenModel::Rows : window.Rows;
}

void WindowsConsoleFrontend::PresentSurface(const ScreenModel& screen, const TallSurface& surface) {
  if (finished_) return;
  surface_ = surface;
  ShowSurface(screen, *surface_);
}

void WindowsConsoleFrontend::Show(const ScreenModel& screen) {
  shown_ = &screen;
  if (ShowNoticeIfTooSmall()) return;
  // A window of fewer rows (the viewer's last screen) shows those that fit.
  const int rowsShown = std::min(ScreenModel::Rows, window_.Rows);
  if (path_ == ConsoleOutputPath::Vt) {
    RenderRows(rowsShown);
    const std::string bytes = renderer_.Render(screen);
    if (!bytes.empty()) Send(bytes);
    return;
  }
  cells_.SetBlinkOff(blinkOff_);
  const ConsoleFrame frame = cells_.Plan(screen);
  if (frame.Colours) console_->SetColourTable(*frame.Colours);
  for (const CellRun& run : frame.Runs) {
    if (run.Row >= rowsShown) continue;
    const std::size_t start = static_cast<std::size_t>(run.Row * ScreenModel::Columns + run.First);
    console_->WriteCells(run.Row, run.First,
                         std::span<const ConsoleCell>(cells_.Cells())
                             .subspan(start, static_cast<std::size_t>(run.Last - run.First + 1)));
  }
  if (frame.Cursor) console_->SetCursor(*frame.Cursor);
}

void WindowsConsoleFrontend::LeaveSurface() {
  if (!surface_) return;
  // The rows below the screen held the surface: cleared by a repaint.
  surface_.reset();
  renderer_.Invalidate();
  cells_.Invalidate();
}

void WindowsConsoleFrontend::Present(const ScreenModel& screen) {
  if (finished_) return;
  LeaveSurface();
  Show(screen);
}

void WindowsConsoleFrontend::Bell() {
  if (!finished_) console_->Beep();
}

std::optional<std::chrono::milliseconds> WindowsConsoleFrontend::InputTimeout(bool wait) {
  if (!wait) return std::chrono::milliseconds(0);
  if (path_ != ConsoleOutputPath::Cells || !cells_.Blinks() || TooSmall()) {
    blinkTurn_.reset();
    return std::nullopt;
  }
  if (!blinkTurn_) blinkTurn_ = now_() + BlinkPhase;
  return std::max(std::chrono::ceil<std::chrono::milliseconds>(*blinkTurn_ - now_()), std::chrono::milliseconds(0));
}

void WindowsConsoleFrontend::TurnBlink() {
  if (!blinkTurn_ || shown_ == nullptr) return;
  const std::chrono::nanoseconds now = now_();
  if (now < *blinkTurn_) return;
  blinkOff_ = !blinkOff_;
  // A late turn (the console was slow) does not hurry the next one.
  *blinkTurn_ = std::max(*blinkTurn_ + BlinkPhase, now);
  Show(*shown_);
}

void WindowsConsoleFrontend::Resized() {
  // The console may have dropped or moved what it showed.
  window_ = console_->WindowSize();
  noticeShown_ = false;
  renderer_.Invalidate();
  cells_.Invalidate();
  if (surface_ && shown_ != nullptr) {
    // The surface is drawn again for the new height by its owner, once
    // for any number of changes it has not read yet.
    ShowSurface(*shown_, *surface_);
    if (std::find(keys_.begin(), keys_.end(), ResizeKey) == keys_.end()) keys_.push_back(ResizeKey);
  } else if (shown_ != nullptr) {
    Show(*shown_);
  }
}

void WindowsConsoleFrontend::TakeKey(const ConsoleInput& input) {
  const std::optional<Key> key = TranslateConsoleKey(input.Key);
  if (!key) return;
  if (*key == Key::Char(CtrlC)) {
    // Ctrl-C as a key (the console did not take it as a signal) is
    // Ctrl-Break all the same.
    ctrlBreak_ = true;
    return;
  }
  // Keys typed while the size notice stands would act on a screen nobody
  // sees: they are dropped.
  if (TooSmall()) return;
  for (int i = 0; i < input.Repeat; ++i) keys_.push_back(*key);
}

bool WindowsConsoleFrontend::TakeInput(bool wait) {
  std::optional<ConsoleInput> input = console_->ReadInput(InputTimeout(wait));
  if (wait) TurnBlink();
  if (!input) return false;
  // A dragged window sends a burst of size changes: one repaint for all
  // that are queued, not one each with the keys waiting behind them.
  bool resized = false;
  while (input && input->What == ConsoleInput::Kind::Resize) {
    resized = true;
    input = console_->ReadInput(std::chrono::milliseconds(0));
  }
  if (resized) Resized();
  if (input) TakeKey(*input);
  return true;
}

std::optional<Key> WindowsConsoleFrontend::ReadKey(bool wait) {
  for (;;) {
    if (SignalPending()) return std::nullopt;
    if (!keys_.empty()) {
      const Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    if (!TakeInput(wait) && !wait) return std::nullopt;
  }
}

StopRequest WindowsConsoleFrontend::TakeStopRequest() {
  if (const int signal = signals_.Take(); signal != 0) return StopRequestOfSignal(signal);
  if (ctrlBreak_) {
    ctrlBreak_ = false;
    return StopRequest::Break;
  }
  return StopRequest::None;
}

void WindowsConsoleFrontend::DiscardKeys() {
  keys_.clear();
  console_->DiscardInput();
}

void WindowsConsoleFrontend::Finish(const ScreenModel& screen) {
  if (finished_) return;
  // From here a failed write is not reported: nothing more can be shown,
  // and the console is put back regardless.
  finished_ = true;
  // A window too small keeps the notice: a clipped screen says less.
  // Blinking text is left in view: nothing turns the blink any more.
  blinkOff_ = false;
  LeaveSurface();
  if (!TooSmall()) Show(screen);
  if (path_ == ConsoleOutputPath::Vt) Send(TerminalRestoreSequence(true));
  console_->Restore();
}

void WindowsConsoleFrontend::Send(std::string_view bytes) {
  const Status sent = console_->WriteBytes(bytes);
  if (!sent && !finished_) ExitWithFailure(sent.Failure());
}

}  // namespace quill

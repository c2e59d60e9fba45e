#include "terminal/WindowsConsoleFrontend.h"

#include <chrono>
#include <system_error>

#include "platform/Signals.h"
#include "terminal/WindowsKeyTranslation.h"

namespace quill {

namespace {

constexpr std::uint8_t CtrlC = 3;
constexpr TerminalSize ScreenSize{ScreenModel::Columns, ScreenModel::Rows};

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

WindowsConsoleFrontend::WindowsConsoleFrontend(std::unique_ptr<WindowsConsole> console, ConsoleSignals signals,
                                               const std::optional<std::string>& forcedPath)
    : console_(std::move(console)),
      signals_(std::move(signals)),
      path_(ChoosePath(*console_, forcedPath)),
      renderer_(ColourMode::TrueColour, true, ScreenSize) {}

WindowsConsoleFrontend::~WindowsConsoleFrontend() {
  // Finish was not reached (an exception on the way): the console is
  // still put back.
  console_->Restore();
}

void WindowsConsoleFrontend::Show(const ScreenModel& screen) {
  shown_ = &screen;
  if (path_ == ConsoleOutputPath::Vt) {
    const std::string bytes = renderer_.Render(screen);
    if (!bytes.empty()) console_->WriteBytes(bytes);
    return;
  }
  const ConsoleFrame frame = cells_.Plan(screen);
  if (frame.Colours) console_->SetColourTable(*frame.Colours);
  for (const CellRun& run : frame.Runs) {
    const std::size_t start = static_cast<std::size_t>(run.Row * ScreenModel::Columns + run.First);
    console_->WriteCells(run.Row, run.First,
                         std::span<const ConsoleCell>(cells_.Cells())
                             .subspan(start, static_cast<std::size_t>(run.Last - run.First + 1)));
  }
  if (frame.Cursor) console_->SetCursor(*frame.Cursor);
}

void WindowsConsoleFrontend::Present(const ScreenModel& screen) {
  if (!finished_) Show(screen);
}

void WindowsConsoleFrontend::Bell() {
  if (!finished_) console_->Beep();
}

bool WindowsConsoleFrontend::TakeInput(bool wait) {
  const std::optional<ConsoleInput> input =
      console_->ReadInput(wait ? std::nullopt : std::optional<std::chrono::milliseconds>(0));
  if (!input) return false;
  if (input->What == ConsoleInput::Kind::Resize) {
    // The console may have dropped or moved what it showed.
    renderer_.Invalidate();
    cells_.Invalidate();
    if (shown_ != nullptr) Show(*shown_);
    return true;
  }
  const std::optional<Key> key = TranslateConsoleKey(input->Key);
  if (!key) return true;
  if (*key == Key::Char(CtrlC)) {
    // Ctrl-C as a key (the console did not take it as a signal) is
    // Ctrl-Break all the same.
    ctrlBreak_ = true;
    return true;
  }
  for (int i = 0; i < input->Repeat; ++i) keys_.push_back(*key);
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

int WindowsConsoleFrontend::TakePendingSignal() {
  if (const int signal = signals_.Take(); signal != 0) return signal;
  if (ctrlBreak_) {
    ctrlBreak_ = false;
    return InterruptSignal;
  }
  return 0;
}

void WindowsConsoleFrontend::DiscardKeys() {
  keys_.clear();
  console_->DiscardInput();
}

void WindowsConsoleFrontend::Finish(const ScreenModel& screen) {
  if (finished_) return;
  try {
    Show(screen);
    if (path_ == ConsoleOutputPath::Vt) console_->WriteBytes(TerminalRestoreSequence(true));
  } catch (const std::system_error&) {
    // Nothing more can be shown; the console is put back regardless.
  }
  finished_ = true;
  console_->Restore();
}

}  // namespace quill

#pragma once
// The Windows console as its front end's tests script it: a console that
// records what it is asked and hands out scripted input, and the front end
// over it.

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/WindowsConsole.h"
#include "terminal/windowsconsole/WindowsConsoleFrontend.h"

namespace quill::test_support {

// A console that records what the front end asks of it and hands out
// scripted input.
struct ConsoleLog {
  bool ModeHolds = true;
  bool EscapeMoves = false;
  std::vector<std::string> Calls;  // probe and restore calls, in order
  std::string Bytes;
  std::vector<std::pair<int, std::u16string>> Rows;  // row, glyphs written
  int ColourTables = 0;
  std::vector<ConsoleCursor> Cursors;
  std::deque<ConsoleInput> Input;
  ConsoleWindowSize Window;
  std::deque<ConsoleWindowSize> Resizes;        // the window's size after each size change
  std::vector<std::vector<ConsoleCell>> Cells;  // each write, as written
  // Reads with a timeout that run out before the next input comes, each
  // moving Now on by its timeout.
  int TimeOuts = 0;
  std::vector<std::optional<std::chrono::milliseconds>> Waits;  // the timeout of each read
  std::chrono::nanoseconds Now{0};
  std::error_code WriteFails;  // each write of bytes fails so, where set
};

class ScriptedConsole final : public WindowsConsole {
 public:
  explicit ScriptedConsole(ConsoleLog& log) : log_(log) {}
  bool EnableVtProcessing() override { return Call("enable vt"), log_.ModeHolds; }
  void DisableVtProcessing() override { Call("disable vt"); }
  bool EscapeMovesCursor() override { return Call("probe"), log_.EscapeMoves; }
  ConsoleWindowSize WindowSize() override { return log_.Window; }
  Status WriteBytes(std::string_view bytes) override {
    if (log_.WriteFails) return Error{"cannot write the console", {}, log_.WriteFails};
    log_.Bytes += bytes;
    return {};
  }
  void WriteCells(int row, int, std::span<const ConsoleCell> cells) override {
    std::u16string glyphs;
    for (const ConsoleCell& cell : cells) glyphs += cell.Glyph;
    log_.Rows.emplace_back(row, glyphs);
    log_.Cells.emplace_back(cells.begin(), cells.end());
  }
  void SetColourTable(const ConsoleColourTable&) override { ++log_.ColourTables; }
  void SetCursor(const ConsoleCursor& cursor) override { log_.Cursors.push_back(cursor); }
  void Beep() override { Call("beep"); }
  std::optional<ConsoleInput> ReadInput(std::optional<std::chrono::milliseconds> timeout) override {
    log_.Waits.push_back(timeout);
    if (timeout && log_.TimeOuts > 0) {
      --log_.TimeOuts;
      log_.Now += *timeout;
      return std::nullopt;
    }
    if (log_.Input.empty()) {
      // A look that finds nothing is only that; a script that runs dry
      // would wait for ever: stand for Ctrl-Break.
      if (timeout != std::chrono::milliseconds(0)) ++dry_;
      return std::nullopt;
    }
    const ConsoleInput input = log_.Input.front();
    log_.Input.pop_front();
    if (input.What == ConsoleInput::Kind::Resize && !log_.Resizes.empty()) {
      log_.Window = log_.Resizes.front();
      log_.Resizes.pop_front();
    }
    return input;
  }
  void DiscardInput() override { log_.Input.clear(); }
  void Restore() override { Call("restore"); }
  int Dry() const { return dry_; }

 private:
  void Call(const char* what) { log_.Calls.emplace_back(what); }
  ConsoleLog& log_;
  int dry_ = 0;
};

struct Harness {
  explicit Harness(const std::optional<std::string>& forced, ConsoleLog& log) : log(log) {
    auto console = std::make_unique<ScriptedConsole>(log);
    scripted = console.get();
    frontend =
        std::make_unique<WindowsConsoleFrontend>(std::move(console),
                                                 ConsoleSignals{[this] { return std::exchange(signal, 0); },
                                                                [this] { return signal != 0 || scripted->Dry() > 0; }},
                                                 forced, [&log] { return log.Now; });
  }
  ConsoleLog& log;
  ScriptedConsole* scripted = nullptr;
  int signal = 0;
  std::unique_ptr<WindowsConsoleFrontend> frontend;
};

inline ConsoleInput KeyDown(std::uint16_t virtualKey, std::uint16_t scan, char16_t character, int repeat = 1) {
  return ConsoleInput{ConsoleInput::Kind::Key, ConsoleKeyEvent{true, virtualKey, scan, character, 0}, repeat};
}

inline std::string Narrow(const std::u16string& glyphs) { return std::string(glyphs.begin(), glyphs.end()); }

inline ConsoleInput ResizeTo(ConsoleLog& log, ConsoleWindowSize size) {
  log.Resizes.push_back(size);
  return ConsoleInput{ConsoleInput::Kind::Resize};
}

}  // namespace quill::test_support

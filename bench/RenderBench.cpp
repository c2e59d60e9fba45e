// Bytes the renderer sends, against their goals, and the time each takes to
// produce: a full repaint of a busy screen, one changed cell, and the start
// of the conversion (the fade and its first screen) and of the setup (up to
// its first key) as a terminal gets them. Each runs in every colour mode,
// on a terminal without back-colour erase (bce:0, as tmux and screen are
// described) and with it (bce:1, as xterm and the Linux console are).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "config/QuillPaths.h"
#include "convert/ConversionScreen.h"
#include "screen/Clock.h"
#include "screen/Frontend.h"
#include "screen/ScreenModel.h"
#include "screen/TextConsole.h"
#include "setup/RunSetup.h"
#include "terminal/GlyphEncoding.h"
#include "terminal/Renderer.h"
#include "toolkit/Banner.h"
#include "toolkit/VideoHelpers.h"

namespace {

using quill::ColourMode;
using quill::Renderer;
using quill::ScreenModel;

// A slow link's budget for a program's start: 4 KB.
constexpr std::size_t StartGoalBytes = 4096;
// A repaint and one changed cell may not cost more than they did when every
// changed cell was sent (5,622, 7,287 and 9,109 bytes; 15).
constexpr std::size_t FullRepaintGoalBytes[] = {5622, 7287, 9109};
constexpr std::size_t OneCellGoalBytes = 15;

void ReportBytes(benchmark::State& state, std::size_t bytes, std::size_t goal) {
  state.counters["bytes_sent"] = static_cast<double>(bytes);
  state.SetLabel(std::to_string(bytes) + " bytes, goal <= " + std::to_string(goal) + (bytes <= goal ? "" : " MISSED"));
}

// A busy screen: every cell written, colours changing along each row.
ScreenModel BusyScreen() {
  ScreenModel screen;
  for (int row = 1; row <= ScreenModel::Rows; ++row) {
    for (int column = 1; column <= ScreenModel::Columns; ++column) {
      const auto glyph = static_cast<std::uint8_t>(0x20 + (row * 7 + column) % 0xDF);
      const auto attr = static_cast<std::uint8_t>((column / 8 + row) % 0x80);
      screen.SetCell(column, row, quill::Cell{glyph, attr});
    }
  }
  return screen;
}

Renderer RendererFor(const benchmark::State& state) {
  const auto mode = static_cast<ColourMode>(state.range(0));
  return Renderer(mode, true, quill::TerminalSize{},
                  mode == ColourMode::AnsiSys ? quill::GlyphEncoding::Cp437() : quill::GlyphEncoding::Utf8(),
                  state.range(1) != 0);
}

void FullRepaint(benchmark::State& state) {
  const ScreenModel screen = BusyScreen();
  Renderer renderer = RendererFor(state);
  std::size_t bytes = 0;
  for (auto _ : state) {
    renderer.Invalidate();
    const std::string out = renderer.Render(screen);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  ReportBytes(state, bytes, FullRepaintGoalBytes[state.range(0)]);
}

void OneChangedCell(benchmark::State& state) {
  ScreenModel screen = BusyScreen();
  Renderer renderer = RendererFor(state);
  renderer.Render(screen);
  std::size_t bytes = 0;
  std::uint8_t glyph = 'A';
  for (auto _ : state) {
    glyph = glyph == 'A' ? 'B' : 'A';
    screen.SetCell(40, 12, quill::Cell{glyph, 0x1E});
    const std::string out = renderer.Render(screen);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  ReportBytes(state, bytes, OneCellGoalBytes);
}

// A terminal as the program drives it: every screen the console shows goes
// through the renderer and its bytes are counted. A wait for a key ends the
// part measured.
struct FirstKeyWait {};
class CountingFrontend final : public quill::Frontend {
 public:
  explicit CountingFrontend(Renderer renderer) : renderer_(std::move(renderer)) {}
  void Present(const ScreenModel& screen) override { bytes_ += renderer_.Render(screen).size(); }
  void Bell() override {}
  std::optional<quill::Key> ReadKey(bool wait) override {
    if (wait) throw FirstKeyWait{};
    return std::nullopt;
  }
  bool HasKeyboard() const override { return true; }
  quill::StopRequest TakeStopRequest() override { return quill::StopRequest::None; }
  void DiscardKeys() override {}
  void Finish(const ScreenModel&) override {}
  std::size_t Bytes() const { return bytes_; }

 private:
  Renderer renderer_;
  std::size_t bytes_ = 0;
};

template <typename Start>
void MeasureStart(benchmark::State& state, Start start) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    CountingFrontend frontend(RendererFor(state));
    quill::UnpacedClock clock;
    quill::TextConsole console(frontend, clock);
    try {
      start(console);
    } catch (const FirstKeyWait&) {
    }
    bytes = frontend.Bytes();
  }
  ReportBytes(state, bytes, StartGoalBytes);
}

// What a conversion shows before its first line is read.
void ConversionStart(benchmark::State& state) {
  MeasureStart(state, [](quill::TextConsole& console) {
    quill::FadeOut(console);
    quill::SetTextMode(console);
    quill::DrawConversionScreen(console, quill::SeparatorMeter);
  });
}

// The setup up to its main menu's first key, with no settings file yet.
void SetupStart(benchmark::State& state) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "quill-render-bench";
  std::filesystem::create_directories(root);
  const quill::QuillPaths paths{root / "quill.cfg", root / "files.2", false};
  MeasureStart(state, [&paths](quill::TextConsole& console) {
    quill::DrawSetupEntryBanner(console);
    quill::RunSetup(console, paths);
  });
  std::filesystem::remove_all(root);
}

// mode: 0 16 colours, 1 256 colours, 2 24-bit colour, 3 ANSI.SYS (CP437).
void Modes(benchmark::internal::Benchmark* benchmark, bool withAnsiSys) {
  benchmark->ArgNames({"mode", "bce"});
  for (const ColourMode mode :
       {ColourMode::Ansi16, ColourMode::Xterm256, ColourMode::TrueColour, ColourMode::AnsiSys}) {
    if (mode == ColourMode::AnsiSys && !withAnsiSys) continue;
    for (const int backColourErase : {0, 1}) benchmark->Args({static_cast<int>(mode), backColourErase});
  }
}
void ScreenModes(benchmark::internal::Benchmark* benchmark) { Modes(benchmark, false); }
void StartModes(benchmark::internal::Benchmark* benchmark) { Modes(benchmark, true); }

}  // namespace

BENCHMARK(FullRepaint)->Apply(ScreenModes);
BENCHMARK(OneChangedCell)->Apply(ScreenModes);
BENCHMARK(ConversionStart)->Apply(StartModes);
BENCHMARK(SetupStart)->Apply(StartModes);
BENCHMARK_MAIN();

// Bytes the renderer sends for a full repaint and for one changed cell, and
// the time each takes to produce.

#include <benchmark/benchmark.h>

#include <string>

#include "screen/ScreenModel.h"
#include "terminal/Renderer.h"

namespace {

using quill::ColourMode;
using quill::Renderer;
using quill::ScreenModel;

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

void FullRepaint(benchmark::State& state) {
  const ScreenModel screen = BusyScreen();
  Renderer renderer(static_cast<ColourMode>(state.range(0)), true, quill::TerminalSize{});
  std::size_t bytes = 0;
  for (auto _ : state) {
    renderer.Invalidate();
    const std::string out = renderer.Render(screen);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_sent"] = static_cast<double>(bytes);
}

void OneChangedCell(benchmark::State& state) {
  ScreenModel screen = BusyScreen();
  Renderer renderer(static_cast<ColourMode>(state.range(0)), true, quill::TerminalSize{});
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
  state.counters["bytes_sent"] = static_cast<double>(bytes);
}

void ModeArguments(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("mode");
  for (const ColourMode mode : {ColourMode::Ansi16, ColourMode::Xterm256, ColourMode::TrueColour}) {
    benchmark->Arg(static_cast<int>(mode));
  }
}

}  // namespace

BENCHMARK(FullRepaint)->Apply(ModeArguments);
BENCHMARK(OneChangedCell)->Apply(ModeArguments);
BENCHMARK_MAIN();

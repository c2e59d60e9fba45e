// The viewer's costs: laying out a 10 MB list (goal: well under a second),
// its first screen laid out from blocks (one block, about a millisecond,
// whatever the list's size), a search through all of it, and the bytes the
// terminal gets when the view scrolls, against a full repaint (the
// renderer sends only the cells that changed, so a key that moves nothing
// sends nothing and a one-row scroll sends the rows whose content changed).
// The memory figures on a 1 GB list are bench/view_bench.sh's.

#include <benchmark/benchmark.h>

#include <string>

#include "convert/engine/BlockSource.h"
#include "screen/Frontend.h"
#include "screen/KeyCodes.h"
#include "screen/ScreenModel.h"
#include "terminal/Renderer.h"
#include "view/CanvasFeed.h"
#include "view/CanvasLayout.h"
#include "view/CanvasSearch.h"
#include "view/CountedBlocks.h"
#include "view/ViewerPosition.h"
#include "view/ViewerScreen.h"

namespace {

using quill::Canvas;
using quill::ColourMode;
using quill::Renderer;
using quill::ScreenModel;
using quill::TallSurface;
using quill::ViewerPosition;

constexpr int WindowRows = ScreenModel::Rows - 1;

// A converted list: separator lines in colour, entries, marked description
// lines, about 10 MB.
std::string TenMegabyteList() {
  const std::string entry =
      "\x1b[36;1m\xc4\xc4\xc4\xc4\xc4\xfa\xf9\xfe NeXT FiLe \xfe\xf9\xfa\xc4\xc4\xc4\xc4\xc4\r\n"
      "TELIX322.ZIP [12]  \x1b[33mTelix v3.22\x1b[37m - the classic DOS terminal program,\r\n"
      "+\xff with ZMODEM, SEAlink and a script language for your logons.\r\n"
      "+\xff Shareware, registered copies get the manual.\r\n";
  std::string list;
  while (list.size() < 10 * 1024 * 1024) list += entry;
  return list;
}

void LayOutTenMegabytes(benchmark::State& state) {
  const std::string list = TenMegabyteList();
  int rows = 0;
  for (auto _ : state) {
    const Canvas canvas = quill::LayOutCanvas(list);
    rows = canvas.Rows();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = rows;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * list.size()));
}

// The first screen of the list as the viewer gets it: in blocks.
void FirstScreenFromBlocks(benchmark::State& state) {
  const std::string list = TenMegabyteList();
  for (auto _ : state) {
    quill::MemoryBlocks blocks(list, quill::DescriptorBlocks::DefaultBlockSize);
    quill::CountedBlocks counted(blocks, list.size());
    quill::CanvasFeed feed(counted, counted);
    feed.ExtendTo(WindowRows);
    benchmark::DoNotOptimize(feed.Drawing().Rows());
  }
}

// A text found only in the last row: every row of the canvas is looked at.
void SearchTheWholeCanvas(benchmark::State& state) {
  const Canvas canvas = quill::LayOutCanvas(TenMegabyteList() + "the LAST row");
  const std::string folded = quill::FoldCase("last row");
  for (auto _ : state) {
    const auto row = quill::FindRow(canvas, folded, 1, quill::SearchDirection::Down);
    benchmark::DoNotOptimize(row);
  }
  state.counters["rows"] = canvas.Rows();
}

// Bytes sent for one key after the first screen stands.
void BytesPerKey(benchmark::State& state) {
  const Canvas canvas = quill::LayOutCanvas(TenMegabyteList().substr(0, 64 * 1024));
  const quill::Key key = quill::Key::Scan(static_cast<std::uint8_t>(state.range(0)));
  const std::string status(ScreenModel::Columns, ' ');
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const ScreenModel screen;
    TallSurface surface;
    Renderer renderer(ColourMode::Ansi16, true, quill::TerminalSize{});
    ViewerPosition position(canvas.Rows(), WindowRows);
    position.Scroll(quill::Key::Scan(quill::ScanCode::PageDown));  // somewhere in the middle, so Up and Down both move
    quill::DrawViewer(surface, canvas, position.FirstRow(), "", status);
    const std::size_t fullRepaint = renderer.RenderSurface(screen, surface).size();
    state.counters["full_repaint_bytes"] = static_cast<double>(fullRepaint);
    state.ResumeTiming();
    if (key.Code != 0) position.Scroll(key);
    quill::DrawViewer(surface, canvas, position.FirstRow(), "", status);
    bytes = renderer.RenderSurface(screen, surface).size();
  }
  state.counters["bytes_sent"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK(LayOutTenMegabytes)->Unit(benchmark::kMillisecond);
BENCHMARK(FirstScreenFromBlocks)->Unit(benchmark::kMicrosecond);
BENCHMARK(SearchTheWholeCanvas)->Unit(benchmark::kMillisecond);
// 0: the same screen again; then Down, PgDn, End.
BENCHMARK(BytesPerKey)
    ->ArgName("scan")
    ->Arg(0)
    ->Arg(quill::ScanCode::Down)
    ->Arg(quill::ScanCode::PageDown)
    ->Arg(quill::ScanCode::End);

BENCHMARK_MAIN();

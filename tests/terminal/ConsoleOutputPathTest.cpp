/*
 * Checks which of two console output paths is chosen from an optional forced word and a probe
 * result. The words cells and vt win over the probe; with null, an empty or an unknown word the
 * probe decides, and of the three probes only windows10 leads to Vt.
 */
#include "terminal/ConsoleOutputPath.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(ConsoleOutputPathTest, ForcedPathOrTheProbe) {
  struct Row {
    const char* Forced;
    ConsoleVtProbe Probe;
    ConsoleOutputPath Expected;
  };
  const ConsoleVtProbe windows10{true, false};
  const ConsoleVtProbe wine{true, true};
  const ConsoleVtProbe legacy{false, false};
  // A forced vt is tried with the probes that would give Cells, and cells with the one that would
  // give Vt, so a word that was ignored would show.
  const Row rows[] = {
      {nullptr, windows10, ConsoleOutputPath::Vt},
      {nullptr, wine, ConsoleOutputPath::Cells},
      {nullptr, legacy, ConsoleOutputPath::Cells},
      {"", windows10, ConsoleOutputPath::Vt},
      {"cells", windows10, ConsoleOutputPath::Cells},
      {"vt", wine, ConsoleOutputPath::Vt},
      {"vt", legacy, ConsoleOutputPath::Vt},
      {"VT", wine, ConsoleOutputPath::Cells},  // only the exact words force
      {"ansi", windows10, ConsoleOutputPath::Vt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ChooseConsoleOutputPath(row.Forced, row.Probe), row.Expected)
        << (row.Forced ? row.Forced : "(unset)") << " kept " << row.Probe.ModeKept << " moved "
        << row.Probe.CursorMoved;
  }
}

}  // namespace
}  // namespace quill

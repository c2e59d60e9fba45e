#pragma once
// What the setup screen tests share: a console on scripted keys and the
// virtual clock, a scratch directory for the settings file, and screen
// snapshots kept as small fixture files (text rows, then the rows whose
// attributes are not all 07, run-length coded).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/ConfigRecord.h"
#include "config/QuillPaths.h"
#include "screen/Clock.h"
#include "screen/KeyCodes.h"
#include "screen/ScreenDump.h"
#include "screen/TextConsole.h"
#include "support/FileContent.h"
#include "support/HeadlessFrontend.h"
#include "support/KeyNames.h"
#include "support/ScratchDirectory.h"
#include "support/VirtualClock.h"

namespace quill::testing {

using test_support::Down;
using test_support::End;
using test_support::Enter;
using test_support::Esc;
using test_support::Up;

using test_support::ReadBytes;
using test_support::ReadFile;
using test_support::ScratchDirectory;
using test_support::WriteBytes;

inline std::vector<std::uint8_t> RecordBytes(const ConfigRecord& record) {
  const auto* begin = reinterpret_cast<const std::uint8_t*>(&record);
  return {begin, begin + ConfigRecordSize};
}

// Attributes of one row as runs, "07*23 01*34 ...".
inline std::string AttrRuns(const ScreenModel& screen, int row) {
  std::ostringstream out;
  int column = 1;
  while (column <= ScreenModel::Columns) {
    const std::uint8_t attr = screen.CellAt(column, row).Attr;
    int run = 1;
    while (column + run <= ScreenModel::Columns && screen.CellAt(column + run, row).Attr == attr) ++run;
    if (column > 1) out << ' ';
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", attr);
    out << hex << '*' << run;
    column += run;
  }
  return out.str();
}

inline std::string Snapshot(const ScreenModel& screen) {
  std::string out = ScreenText(screen);
  out += "----\n";
  const std::string plain = "07*" + std::to_string(ScreenModel::Columns);
  for (int row = 1; row <= ScreenModel::Rows; ++row) {
    const std::string runs = AttrRuns(screen, row);
    if (runs == plain) continue;
    char label[8];
    std::snprintf(label, sizeof label, "%02d: ", row);
    out += label + runs + "\n";
  }
  return out;
}

// Compares the screen with tests/setup/fixtures/<name>.txt. With
// QUILL_UPDATE_FIXTURES set the fixture is written instead: look at the
// result before committing it.
inline void ExpectSnapshot(const ScreenModel& screen, const std::string& name) {
  const std::filesystem::path fixture =
      std::filesystem::path(QUILL_SOURCE_DIR) / "tests" / "setup" / "fixtures" / (name + ".txt");
  const std::string actual = Snapshot(screen);
  if (std::getenv("QUILL_UPDATE_FIXTURES") != nullptr) {
    std::ofstream(fixture, std::ios::binary | std::ios::trunc) << actual;
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(fixture)) << "missing fixture " << fixture;
  EXPECT_EQ(actual, ReadFile(fixture)) << "screen differs from " << fixture;
}

struct ConsoleHarness {
  void Push(const std::vector<Key>& keys) {
    for (const Key key : keys) frontend.PushKey(key);
  }
  void PushRepeated(Key key, int times) {
    for (int n = 0; n < times; ++n) frontend.PushKey(key);
  }
  const ScreenModel& Screen() const { return console.Screen(); }

  HeadlessFrontend frontend;
  VirtualClock clock;
  TextConsole console{frontend, clock};
};

}  // namespace quill::testing

#pragma once
// What the whole-run tests share: a scratch area with a list directory and
// a working-file directory, and a front end that records the bar rows and can raise a
// signal at a chosen moment.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "config/ConfigRecord.h"
#include "config/QuillPaths.h"
#include "convert/ConversionRun.h"
#include "convert/engine/RuleRunner.h"
#include "screen/Clock.h"
#include "screen/Frontend.h"
#include "screen/ScreenDump.h"
#include "screen/TextConsole.h"
#include "support/FileContent.h"
#include "support/ScratchDirectory.h"
#include "support/VirtualClock.h"

namespace quill::test {

using test_support::Entries;
using test_support::ReadFile;
using test_support::WriteFile;

// Records every new content of the watched rows as the run draws it,
// calls OnCheck at every look for a pending stop and asks for Stop on the
// StopAtCheck-th (the run looks once per line and once per console
// operation).
class RecordingFrontend final : public Frontend {
 public:
  void Present(const ScreenModel& screen) override {
    for (const int row : WatchedRows) {
      std::vector<std::string>& history = Rows[row];
      std::string text = RowText(screen, row);
      if (history.empty() || history.back() != text) history.push_back(std::move(text));
    }
  }
  void Bell() override {}
  std::optional<Key> ReadKey(bool) override { return std::nullopt; }
  bool HasKeyboard() const override { return Keyboard; }
  StopRequest TakeStopRequest() override {
    if (OnCheck) OnCheck();
    return ++Checks == StopAtCheck ? Stop : StopRequest::None;
  }
  void DiscardKeys() override {}
  void Finish(const ScreenModel&) override {}

  std::vector<int> WatchedRows;
  std::map<int, std::vector<std::string>> Rows;
  bool Keyboard = true;
  long Checks = 0;
  long StopAtCheck = -1;
  StopRequest Stop = StopRequest::None;
  std::function<void()> OnCheck;  // at every look: another program's doing, in the middle of a run
};

inline constexpr std::string_view ListName = "FILES.BBS";

class ConversionTest : public ::testing::Test {
 protected:
  // The run over the area's list, and the exit code the program would end with.
  int Run(bool pcbMode = false) { return RunConversion(console, config, Request(pcbMode), paths, area) ? 0 : 1; }
  // In the counter layout, whose readings of plain text lines these
  // tests of the run's files, meters and line ends are written in.
  static ConversionRequest Request(bool pcbMode) {
    return ConversionRequest{.Rules = test::MarkRules(pcbMode, LayoutChoice::Counter)};
  }
  std::filesystem::path List() const { return area / ListName; }
  std::string ListBytes() const { return ReadFile(List()); }
  std::string WorkBytes() const { return ReadFile(paths.WorkFile); }

  test_support::ScratchDirectory scratch;
  const std::filesystem::path area = MakeDirectory(scratch / "area");
  const std::filesystem::path root = MakeDirectory(scratch / "root");
  QuillPaths paths{root / "quill.cfg", root / "files.2", false};
  ConfigRecord config{};
  RecordingFrontend frontend;
  VirtualClock clock;
  TextConsole console{frontend, clock};

 private:
  static std::filesystem::path MakeDirectory(const std::filesystem::path& directory) {
    std::filesystem::create_directory(directory);
    return directory;
  }
};

}  // namespace quill::test

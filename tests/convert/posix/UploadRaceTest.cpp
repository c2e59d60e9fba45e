// An upload that lands while a run converts the list: a line appended is
// converted after the rest and added to the new list; a list rewritten or
// renamed over is converted again.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "convert/ConversionScreen.h"
#include "convert/ConversionTestSupport.h"
#include "convert/engine/InMemoryConversion.h"
#include "support/JoinedRows.h"
#include "support/ScratchDirectory.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;

std::string ManyEntries() {
  std::string list = "My BBS files\r\n";
  for (int n = 0; n < 50; ++n) list += "FILE" + std::to_string(n) + ".ZIP    [01]  A file @X0C\r\n";
  return list;
}

const std::string Upload = "UPLOAD.ZIP   [00]  Landed during the run\r\n";

// The temporary beside the list, while a conversion writes it.
std::optional<std::string> TemporaryIn(const fs::path& area) {
  for (const fs::directory_entry& entry : fs::directory_iterator(area)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".FILES.BBS.quill-")) return name;
  }
  return std::nullopt;
}

void AppendTo(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out << bytes;
}

// What an uploader does to the list, and whether a run must see it.
struct Change {
  const char* Name;
  void (*Apply)(const fs::path& list);
  std::size_t Conversions;  // the appended line needs no second one
};

void AppendLine(const fs::path& list) { AppendTo(list, Upload); }

// Written anew beside it and renamed over it (as many upload scripts do),
// with the same size: only the file itself differs.
void RenameSameSize(const fs::path& list) {
  std::string bytes = ReadFile(list);
  bytes[0] = 'm';
  WriteFile(list.parent_path() / "upload.tmp", bytes);
  fs::rename(list.parent_path() / "upload.tmp", list);
}

// Rewritten in place with the same size, at a later time.
void RewriteInPlaceLater(const fs::path& list) {
  std::string bytes = ReadFile(list);
  bytes[0] = 'm';
  struct stat status {};
  ASSERT_EQ(::stat(list.c_str(), &status), 0);
  {
    std::ofstream out(list, std::ios::binary | std::ios::in);
    out << bytes;
  }
  const struct timespec times[2] = {status.st_atim, {status.st_mtim.tv_sec + 1, status.st_mtim.tv_nsec}};
  ASSERT_EQ(::utimensat(AT_FDCWD, list.c_str(), times, 0), 0);
}

class UploadRaceTest : public ConversionTest, public testing::WithParamInterface<Change> {};

TEST_P(UploadRaceTest, AChangeDuringTheRunIsConvertedAgainAndNotLost) {
  config.SetSeparatorText("----");
  WriteFile(List(), ManyEntries());
  std::set<std::string> conversions;
  bool changed = false;
  frontend.OnCheck = [&] {
    const std::optional<std::string> temporary = TemporaryIn(area);
    if (!temporary) return;
    conversions.insert(*temporary);
    if (!changed) {
      changed = true;
      GetParam().Apply(List());
    }
  };
  const std::string uploaded = [&] {
    const test_support::ScratchDirectory other;
    WriteFile(other / "FILES.BBS", ManyEntries());
    GetParam().Apply(other / "FILES.BBS");
    return ReadFile(other / "FILES.BBS");
  }();
  for (const bool pcb : {false, true}) {
    SCOPED_TRACE(pcb ? "pcb" : "plain");
    WriteFile(List(), ManyEntries());
    conversions.clear();
    changed = false;
    ASSERT_EQ(Run(pcb), 0);
    EXPECT_EQ(conversions.size(), GetParam().Conversions);
    EXPECT_EQ(ListBytes(), ConvertListInMemory(uploaded, config, Request(pcb).Rules));
    EXPECT_EQ(WorkBytes(), ListBytes());
    EXPECT_EQ(Entries(area), (std::vector<std::string>{"FILES.BBS"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, UploadRaceTest,
                         testing::Values(Change{"LineAppended", AppendLine, 1},
                                         Change{"RenamedOverSameSize", RenameSameSize, 2},
                                         Change{"RewrittenInPlaceLater", RewriteInPlaceLater, 2}),
                         [](const testing::TestParamInfo<Change>& info) { return std::string(info.param.Name); });

// A list rewritten during every conversion: after the first and three
// more, the run stops and leaves the list as the uploader left it.
TEST_F(ConversionTest, AListThatKeepsChangingIsLeftToTheUploaderAfterFourConversions) {
  WriteFile(List(), ManyEntries());
  WriteFile(paths.WorkFile, "an older result\r\n");
  std::set<std::string> conversions;
  frontend.OnCheck = [&] {
    const std::optional<std::string> temporary = TemporaryIn(area);
    if (!temporary || !conversions.insert(*temporary).second) return;
    RenameSameSize(List());
  };
  const Status outcome = RunConversion(console, config, Request(true), paths, area);
  ASSERT_FALSE(outcome.Ok());
  EXPECT_EQ(conversions.size(), 4u);
  EXPECT_EQ(UnchangedListLine(outcome.Failure()),
            "Cannot replace " + List().string() +
                ": it changed while it was converted, 4 times - the list is unchanged.");
  std::string expected = ManyEntries();
  expected[0] = 'm';
  EXPECT_EQ(ListBytes(), expected);
  EXPECT_EQ(WorkBytes(), "an older result\r\n");
  EXPECT_EQ(Entries(area), (std::vector<std::string>{"FILES.BBS"}));
  EXPECT_NE(test_support::JoinedRows(console.Screen(), ColourMeter.DoneRow).find("it changed while it was converted"),
            std::string::npos);
}

// Lines appended during every conversion are all in the new list, in the
// order they came, converted as one run over the longer list converts them.
TEST_F(ConversionTest, LinesAppendedWhileTheListIsConvertedAreAllInTheNewList) {
  config.SetSeparatorText("----");
  for (const bool pcb : {false, true}) {
    SCOPED_TRACE(pcb ? "pcb" : "plain");
    WriteFile(List(), ManyEntries());
    std::string expected = ManyEntries();
    int checks = 0;
    frontend.OnCheck = [&] {
      if (!TemporaryIn(area) || ++checks > 5) return;
      const std::string line = "UP" + std::to_string(checks) + ".ZIP      [00]  Landed @X0Cduring the run\r\n";
      AppendTo(List(), line);
      expected += line;
    };
    ASSERT_EQ(Run(pcb), 0);
    EXPECT_GT(checks, 1);
    EXPECT_EQ(ListBytes(), ConvertListInMemory(expected, config, Request(pcb).Rules));
    EXPECT_EQ(WorkBytes(), ListBytes());
    EXPECT_EQ(Entries(area), (std::vector<std::string>{"FILES.BBS"}));
  }
}

}  // namespace
}  // namespace quill::test

// The replacement of a list against what an uploader does just before it:
// bytes that come after a line end are converted where the rules stood and
// added; anything else (a list that ended in the middle of a line, at a CR,
// empty, or at a Ctrl-Z) is converted again whole. Either way the list ends
// as one run over the longer list leaves it.

#include "convert/ListReplacement.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "convert/engine/InMemoryConversion.h"
#include "platform/FileCreation.h"
#include "support/FileContent.h"
#include "support/ScratchDirectory.h"

namespace quill::test {
namespace {

using test_support::Entries;
using test_support::ReadFile;
using test_support::WriteFile;

class NoWait final : public LockWaiter {
 public:
  void CheckInterrupt() override {}
  void StillWaiting(std::string_view) override {}
};

// Counts the conversions; what is done once the first one has read the
// whole list, before anything is replaced.
class TestHost final : public ReplacementHost {
 public:
  PassProgress& ConversionStarts(std::int64_t) override {
    ++Conversions;
    return progress_;
  }
  void ConversionEnds() override {
    if (Conversions == 1 && AfterReading) AfterReading();
  }
  void Warn(std::string_view) override {}
  LockWaiter& Waiter() override { return waiter_; }

  int Conversions = 0;
  std::function<void()> AfterReading;

 private:
  PassProgress progress_;
  NoWait waiter_;
};

void AppendTo(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::app);
  out << bytes;
}

Result<ReplacedList> Replace(const std::filesystem::path& list, const std::filesystem::path& work,
                             const ConfigRecord& config, const RuleSet& rules, TestHost& host) {
  RunFiles files{list, std::nullopt, std::nullopt, NamedFile{}};
  Result<FilePlace> place = FilePlace::Find(list, ErrorAction::Replace);
  if (!place) return place.Failure();
  files.List.emplace(std::move(place).Value());
  Result<RunLock> lock = RunLock::OnList(*files.List, host.Waiter(), std::chrono::seconds(1));
  if (!lock) return lock.Failure();
  files.ListLock.emplace(std::move(lock).Value());
  Result<FileDescriptor> opened = OpenOrCreate(work);
  if (!opened) return opened.Failure();
  files.WorkFile = NamedFile{std::move(opened).Value(), work};
  return ConvertAndReplace(config, ReplacementRequest{.Rules = rules}, files, host);
}

TEST(ListReplacementTest, BytesAppendedBeforeTheSwapEndUpAsOneRunOverTheLongerList) {
  ConfigRecord config{};
  config.SetSeparatorText("----");
  const std::string entry = "FILE1.ZIP    [01]  A file @X0C\r\n";
  const std::string upload = "UP.ZIP       [00]  Uploaded @X0E\r\n";
  struct Case {
    const char* Name;
    std::string List;
    std::string Appended;
    int Conversions;
  };
  const Case cases[] = {
      {"after a CR LF", "My BBS\r\n" + entry, upload, 1},
      {"after an LF", "My BBS\n" + entry.substr(0, entry.size() - 2) + "\n", "UP.ZIP       [00]  x\n", 1},
      {"a description line after an entry", "My BBS\r\n" + entry, "                   | more about it\r\n", 1},
      {"a Ctrl-Z among the uploaded bytes", "My BBS\r\n" + entry, upload + "\x1aSAUCE00", 1},
      {"in the middle of the last line", "My BBS\r\nFILE1.ZIP    [01]  A fi", "le\r\n" + upload, 2},
      {"after a CR alone", "My BBS\r\n" + entry.substr(0, entry.size() - 1), "\n" + upload, 2},
      {"an empty list", "", upload, 2},
      {"after a Ctrl-Z", "My BBS\r\n" + entry + "\x1a", "SAUCE00", 2},
      // Whether it was an old separator depends on the line after it.
      {"after a line of a separator's shape", "My BBS\r\n" + entry + "\x1b[32;1m----\r\n", upload, 2},
  };
  for (const bool pcb : {false, true}) {
    const RuleSet rules{.Pass = pcb ? ListPass::MarkAndColours : ListPass::Mark, .Entries = LayoutChoice::Counter};
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (pcb ? ", pcb" : ""));
      const test_support::ScratchDirectory scratch;
      const std::filesystem::path list = scratch / "FILES.BBS";
      WriteFile(list, c.List);
      TestHost host;
      host.AfterReading = [&] { AppendTo(list, c.Appended); };
      const Result<ReplacedList> replaced = Replace(list, scratch / "files.2", config, rules, host);
      ASSERT_TRUE(replaced.Ok()) << replaced.Failure().Message();
      EXPECT_FALSE(replaced.Value().LateFailure);
      EXPECT_EQ(ReadFile(list), ConvertListInMemory(c.List + c.Appended, config, rules));
      EXPECT_EQ(host.Conversions, c.Conversions);
      EXPECT_EQ(Entries(scratch.Path()), (std::vector<std::string>{"FILES.BBS", "files.2"}));
    }
  }
}

// A short list's layout is chosen from all its lines: the lines it gains
// could choose another, so the list is converted again as a whole.
TEST(ListReplacementTest, AShortListWhoseLayoutIsChosenIsConvertedAgainWhenItGrows) {
  ConfigRecord config{};
  config.SetSeparatorText("----");
  const std::string list = "My BBS\r\nFILE1.ZIP    [01]  A file\r\n";
  const std::string appended = "README  read me\r\nMAKEFILE  build it\r\nNEWS  what is new\r\n";
  const test_support::ScratchDirectory scratch;
  WriteFile(scratch / "FILES.BBS", list);
  TestHost host;
  host.AfterReading = [&] { AppendTo(scratch / "FILES.BBS", appended); };
  const Result<ReplacedList> replaced = Replace(scratch / "FILES.BBS", scratch / "files.2", config, RuleSet{}, host);
  ASSERT_TRUE(replaced.Ok()) << replaced.Failure().Message();
  EXPECT_EQ(ReadFile(scratch / "FILES.BBS"), ConvertListInMemory(list + appended, config, RuleSet{}));
  EXPECT_EQ(host.Conversions, 2);
}

// Another file renamed over the list before the swap is the list from then
// on: the swap is undone and that file converted, nothing of the old one
// kept.
TEST(ListReplacementTest, AListRenamedOverBeforeTheSwapIsConvertedAgain) {
  ConfigRecord config{};
  const test_support::ScratchDirectory scratch;
  const std::filesystem::path list = scratch / "FILES.BBS";
  WriteFile(list, "My BBS\r\nOLD.ZIP      [01]  The old list\r\n");
  const std::string uploaded = "My BBS\r\nNEW.ZIP      [01]  Written anew by the upload script\r\n";
  TestHost host;
  host.AfterReading = [&] {
    WriteFile(scratch / "upload.tmp", uploaded);
    std::filesystem::rename(scratch / "upload.tmp", list);
  };
  const Result<ReplacedList> replaced = Replace(list, scratch / "files.2", config, RuleSet{}, host);
  ASSERT_TRUE(replaced.Ok()) << replaced.Failure().Message();
  EXPECT_EQ(ReadFile(list), ConvertListInMemory(uploaded, config, RuleSet{}));
  EXPECT_EQ(host.Conversions, 2);
  EXPECT_EQ(Entries(scratch.Path()), (std::vector<std::string>{"FILES.BBS", "files.2"}));
}

}  // namespace
}  // namespace quill::test

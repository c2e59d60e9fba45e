// The Windows replacement: the same promises as on POSIX systems, kept
// with Windows' own refusals (read-only attribute, files held open).
#include "platform/AtomicReplace.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/FileLock.h"
#include "platform/Utf8Path.h"
#include "platform/WriteAll.h"
#include "support/FileContent.h"
#include "support/ScratchDirectory.h"

namespace quill {
namespace {

using test_support::Entries;
using test_support::ReadFile;
using test_support::WriteFile;

// Runs a whole replacement: begin, write through a separate descriptor, flush, close, commit. The
// first failing step's error is returned, and leaving early drops the replacement uncommitted. The
// writer is closed before Commit, so the target's name goes only to a finished file.
Status WriteAndCommit(const std::filesystem::path& target, AtomicReplace::Existing existing, std::string_view content) {
  Result<AtomicReplace> replacement = AtomicReplace::Begin(target, existing);
  if (!replacement) return replacement.Failure();
  Result<FileDescriptor> writer = replacement.Value().OpenForWriting();
  if (!writer) return writer.Failure();
  // WriteAll returns an error code, which converts to true only when it holds an error, so this
  // branch is the failure.
  if (const std::error_code reason = WriteAll(writer.Value().Get(), content)) return Error{"write", target, reason};
  EXPECT_TRUE(::FlushFileBuffers(writer.Value().Get()));
  // Close reports in the same sense as WriteAll: false means that nothing went wrong.
  EXPECT_FALSE(writer.Value().Close());
  return replacement.Value().Commit();
}

TEST(WindowsAtomicReplaceTest, ReplacesAnExistingFileAndMakesAMissingOne) {
  const test_support::ScratchDirectory scratch;
  WriteFile(scratch / "FILES.BBS", "old list");
  const Status replaced = WriteAndCommit(scratch / "FILES.BBS", AtomicReplace::Existing::Required, "new list\r\n");
  ASSERT_TRUE(replaced.Ok()) << replaced.Failure().Message();
  // Content made of zero bytes shows that the length decides how much is written, not a
  // terminating NUL. Optional lets Begin accept a target that does not exist yet.
  const Status made = WriteAndCommit(scratch / "quill.cfg", AtomicReplace::Existing::Optional, std::string(107, '\0'));
  ASSERT_TRUE(made.Ok()) << made.Failure().Message();
  EXPECT_EQ(ReadFile(scratch / "FILES.BBS"), "new list\r\n");
  EXPECT_EQ(ReadFile(scratch / "quill.cfg"), std::string(107, '\0'));
  // An exact listing also proves that neither commit left its temporary file behind.
  EXPECT_EQ(Entries(scratch.Path()), (std::vector<std::string>{"FILES.BBS", "quill.cfg"}));
}

// The directory name mixes accented letters, a symbol and a Chinese character, which no
// single-byte ANSI code page can hold together. The path therefore has to stay wide through begin,
// write and commit.
TEST(WindowsAtomicReplaceTest, ANameWithAnyCharactersWorks) {
  const test_support::ScratchDirectory scratch;
  const std::filesystem::path area =
      scratch / PathFromUtf8("\xC3\xA9t\xC3\xA9 \xE2\x98\xBA \xE6\x96\x87");  // "été ☺ 文"
  std::filesystem::create_directory(area);
  WriteFile(area / "FILES.BBS", "old");
  const Status replaced = WriteAndCommit(area / "FILES.BBS", AtomicReplace::Existing::Required, "new");
  ASSERT_TRUE(replaced.Ok()) << replaced.Failure().Message();
  EXPECT_EQ(ReadFile(area / "FILES.BBS"), "new");
}

// Each target is refused by Begin itself, before any content is written. The checks after the loop
// then show that the refusals changed nothing in the directory.
TEST(WindowsAtomicReplaceTest, RefusalsLeaveTheTargetAndNoTemporary) {
  const test_support::ScratchDirectory scratch;
  const std::filesystem::path readOnly = scratch / "READONLY.BBS";
  WriteFile(readOnly, "kept");
  ASSERT_TRUE(::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
  const std::filesystem::path held = scratch / "HELD.BBS";
  WriteFile(held, "kept");
  // A board program with the list open and no sharing for writers.
  const FileDescriptor holder(::CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
  // The handle has to stay open through the loop below. Without it nothing would hold the file,
  // and the sharing case would not be refused.
  ASSERT_TRUE(holder.IsOpen());
  std::filesystem::create_directory(scratch / "DIR.BBS");

  struct Case {
    std::filesystem::path Target;
    AtomicReplace::Existing Existing;
    std::string Reason;
  };
  // The sharing violation's text comes from the system and varies with its language, so it is
  // looked up rather than spelled out. The directory is refused even with Optional, which excuses
  // a missing target but not one of the wrong kind.
  const std::vector<Case> cases = {
      {readOnly, AtomicReplace::Existing::Required, "Access denied"},
      {held, AtomicReplace::Existing::Required,
       std::error_code(ERROR_SHARING_VIOLATION, std::system_category()).message()},
      {scratch / "DIR.BBS", AtomicReplace::Existing::Optional, "Not a regular file"},
      {scratch / "MISSING.BBS", AtomicReplace::Existing::Required, "File not found"},
  };
  for (const Case& c : cases) {
    const Result<AtomicReplace> replacement = AtomicReplace::Begin(c.Target, c.Existing);
    ASSERT_FALSE(replacement.Ok()) << c.Target;
    EXPECT_EQ(replacement.Failure().Message(), "Cannot replace " + PathToUtf8(c.Target) + ": " + c.Reason);
  }
  EXPECT_EQ(ReadFile(readOnly), "kept");
  // No temporary name appears here, and MISSING.BBS was not made by its refused replacement.
  EXPECT_EQ(Entries(scratch.Path()), (std::vector<std::string>{"DIR.BBS", "HELD.BBS", "READONLY.BBS"}));
  ::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A replacement puts a new file under one name, so other hard links would go on showing the old
// content. Begin still succeeds for such a target and reports the fact, leaving the decision to
// the caller. FILES.BBS has two names here, ONE.BBS just one.
TEST(WindowsAtomicReplaceTest, AHardLinkedTargetSaysItHasOtherNames) {
  const test_support::ScratchDirectory scratch;
  WriteFile(scratch / "FILES.BBS", "old list");
  WriteFile(scratch / "ONE.BBS", "one name");
  std::filesystem::create_hard_link(scratch / "FILES.BBS", scratch / "ALL.BBS");
  const Result<AtomicReplace> linked = AtomicReplace::Begin(scratch / "FILES.BBS", AtomicReplace::Existing::Required);
  ASSERT_TRUE(linked.Ok()) << linked.Failure().Message();
  EXPECT_TRUE(linked.Value().TargetHasOtherNames());
  const Result<AtomicReplace> single = AtomicReplace::Begin(scratch / "ONE.BBS", AtomicReplace::Existing::Required);
  ASSERT_TRUE(single.Ok()) << single.Failure().Message();
  EXPECT_FALSE(single.Value().TargetHasOtherNames());
}

// Attributes are looked at twice: on the temporary file before Commit, and on the target after it.
// HIDDEN.BBS starts hidden and system and must end as system alone, so the hidden bit neither
// carries over from the old file nor stays on from the temporary one.
TEST(WindowsAtomicReplaceTest, TheTemporaryIsHiddenAndTheNewFileKeepsTheOldAttributesButNotHidden) {
  const test_support::ScratchDirectory scratch;
  struct Case {
    const char* Name;
    DWORD Old;  // 0: no old file
    DWORD New;
  };
  const std::vector<Case> cases = {
      {"SYSTEM.BBS", FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_SYSTEM},
      {"HIDDEN.BBS", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_SYSTEM},
      {"NEW.CFG", 0, FILE_ATTRIBUTE_NORMAL},
  };
  // The archive bit is the system's to set on any file written.
  constexpr DWORD Compared = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  for (const Case& c : cases) {
    const std::filesystem::path target = scratch / c.Name;
    // An Old of 0 means that no file is made, and Begin then gets Optional, since Required would
    // fail on the missing target.
    if (c.Old != 0) {
      WriteFile(target, "old");
      ASSERT_TRUE(::SetFileAttributesW(target.c_str(), c.Old)) << c.Name;
    }
    Result<AtomicReplace> replacement = AtomicReplace::Begin(target, c.Old != 0 ? AtomicReplace::Existing::Required
                                                                                : AtomicReplace::Existing::Optional);
    ASSERT_TRUE(replacement.Ok()) << c.Name;
    const DWORD whileWritten = ::GetFileAttributesW(replacement.Value().TemporaryFile().c_str());
    EXPECT_NE(whileWritten & FILE_ATTRIBUTE_HIDDEN, 0u) << c.Name;
    ASSERT_TRUE(replacement.Value().Commit().Ok()) << c.Name;
    const DWORD after = ::GetFileAttributesW(target.c_str());
    // Both sides are masked, so for NEW.CFG, whose New is FILE_ATTRIBUTE_NORMAL, the check comes
    // down to neither hidden nor system being set.
    EXPECT_EQ(after & Compared, c.New & Compared) << c.Name << ": " << std::hex << after;
  }
}

TEST(WindowsAtomicReplaceTest, ADroppedReplacementRemovesItsFile) {
  const test_support::ScratchDirectory scratch;
  WriteFile(scratch / "FILES.BBS", "old");
  {
    const Result<AtomicReplace> replacement =
        AtomicReplace::Begin(scratch / "FILES.BBS", AtomicReplace::Existing::Required);
    ASSERT_TRUE(replacement.Ok());
    // The target and its temporary file, which lies in the same directory.
    EXPECT_EQ(Entries(scratch.Path()).size(), 2u);
  }
  // The block ended without a Commit, so destroying the replacement had to remove the temporary
  // file and leave the old content in place.
  EXPECT_EQ(Entries(scratch.Path()), (std::vector<std::string>{"FILES.BBS"}));
  EXPECT_EQ(ReadFile(scratch / "FILES.BBS"), "old");
}

TEST(WindowsAtomicReplaceTest, LeftoversOfKilledRunsGoAndLiveOnesStay) {
  const test_support::ScratchDirectory scratch;
  WriteFile(scratch / "FILES.BBS", "old");
  // Near misses that the cleanup must not touch: the first has seven characters after "quill-"
  // where the leftover below has six, the second belongs to another target.
  const std::vector<std::string> kept = {".FILES.BBS.quill-toolong", ".OTHER.BBS.quill-abc123"};
  for (const std::string& name : kept) WriteFile(scratch / name, "not ours");
  WriteFile(scratch / ".FILES.BBS.quill-Ab3xY9", "a killed run's");
  // This Begin has to clear away the leftover. The result stays alive, so its own temporary file
  // is in use when the next Begin looks through the directory.
  const Result<AtomicReplace> live = AtomicReplace::Begin(scratch / "FILES.BBS", AtomicReplace::Existing::Required);
  ASSERT_TRUE(live.Ok());
  const Result<AtomicReplace> next = AtomicReplace::Begin(scratch / "FILES.BBS", AtomicReplace::Existing::Required);
  ASSERT_TRUE(next.Ok());
  std::vector<std::string> expected = kept;
  expected.push_back("FILES.BBS");
  expected.push_back(PathToUtf8(live.Value().TemporaryFile().filename()));
  expected.push_back(PathToUtf8(next.Value().TemporaryFile().filename()));
  // The temporary names are not known beforehand, so their place in the listing is found by
  // sorting. Five names are expected: two near misses, the target and two live temporaries.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(scratch.Path()), expected);
}

TEST(WindowsFileLockTest, OneHolderAndTheDataStaysReachable) {
  const test_support::ScratchDirectory scratch;
  const std::filesystem::path work = scratch / "files.2";
  WriteFile(work, "data");
  // Both handles share reading and writing. Otherwise the second open would be refused, and the
  // lock would not be what is tested.
  const auto open = [&work] {
    return FileDescriptor(::CreateFileW(work.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  };
  const FileDescriptor first = open();
  const FileDescriptor second = open();
  ASSERT_TRUE(first.IsOpen() && second.IsOpen());
  const Result<bool> taken = LockExclusive(first, work, LockWait::DoNotBlock);
  // A lock held elsewhere is an answer, not an error: the result is Ok with the value false.
  // DoNotBlock is needed because the first handle lives to the end of this same thread's test, so
  // a waiting call would not return.
  const Result<bool> refused = LockExclusive(second, work, LockWait::DoNotBlock);
  ASSERT_TRUE(taken.Ok() && refused.Ok());
  EXPECT_TRUE(taken.Value());
  EXPECT_FALSE(refused.Value());
  // Windows locks are mandatory; the data must not be what is locked.
  EXPECT_FALSE(WriteAll(second.Get(), "DATA"));
  EXPECT_EQ(ReadFile(work), "DATA");
}

}  // namespace
}  // namespace quill

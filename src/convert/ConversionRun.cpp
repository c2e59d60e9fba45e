#include "convert/ConversionRun.h"

#include <cctype>
#include <optional>
#include <string>
#include <thread>

#include "convert/ConversionScreen.h"
#include "convert/NotFoundScreen.h"
#include "convert/ProgressMeter.h"
#include "convert/RunLock.h"
#include "convert/engine/BlockSource.h"
#include "convert/engine/LineReader.h"
#include "convert/engine/LineRule.h"
#include "convert/engine/LineWriter.h"
#include "convert/engine/ListConversion.h"
#include "convert/engine/ListFile.h"
#include "platform/AtomicReplace.h"
#include "platform/Directories.h"
#include "platform/FileCreation.h"
#include "platform/FileSpace.h"
#include "platform/FileVersion.h"
#include "platform/KernelCopy.h"
#include "platform/NamedFile.h"
#include "platform/RegularFile.h"
#include "platform/ShownName.h"
#include "platform/Utf8Path.h"
#include "screen/Cp437.h"
#include "screen/ScreenModel.h"
#include "screen/TextColours.h"
#include "screen/WordWrap.h"
#include "text/CutAtStart.h"
#include "toolkit/VideoHelpers.h"

namespace quill {

namespace {

constexpr const char* Unchanged = " - the list is unchanged.";
constexpr const char* WriteAction = ErrorAction::Write;
constexpr const char* ReplaceAction = ErrorAction::Replace;
// The first conversion, and one more for each upload that lands meanwhile.
constexpr int MostConversions = 1 + 3;
// From this size on, letting go of the old list is worth a thread.
constexpr std::int64_t LargeList = 4 * 1024 * 1024;
// Below both meters (the colour pass's "DoNe." is on row 11): where a
// notice stands while the run waits.
constexpr int NoticeRow = 13;

class ChangingListCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "quill list"; }
  std::string message(int) const override {
    return "it changed while it was converted, " + std::to_string(MostConversions) + " times";
  }
};

std::error_code KeptChanging() {
  static const ChangingListCategory category;
  return {1, category};
}

class OwnBackupCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "quill backup"; }
  std::string message(int) const override { return "it is the list itself (a list named .BAK has no backup)"; }
};

// A list that is itself a NAME.BAK would be its own backup, and the new
// list would take its place at once: no backup at all. Any case, as the
// file systems that ignore case have it.
bool IsOwnBackup(const std::filesystem::path& list) {
  std::string extension = list.extension().string();
  for (char& letter : extension) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return extension == ".bak";
}

// NAME.BAK beside the list, in the list's own case: FILES.BBS gives
// FILES.BAK, files.bbs files.bak, a DIR10 DIR10.BAK.
std::filesystem::path BackupName(const std::filesystem::path& list) {
  const std::string stem = list.stem().string();
  const std::string extension = list.extension().string();
  const bool lower = !extension.empty() ? std::islower(static_cast<unsigned char>(extension.back())) != 0
                                        : !stem.empty() && std::islower(static_cast<unsigned char>(stem.back())) != 0;
  std::filesystem::path backup = list;
  backup.replace_filename(stem + (lower ? ".bak" : ".BAK"));
  return backup;
}

// The list as read, whole, as NAME.BAK: the same safe replacement (and
// link rules) as every file written.
Status WriteBackup(const NamedFile& list) {
  const std::filesystem::path backupPath = BackupName(list.Path);
  if (IsOwnBackup(list.Path)) {
    static const OwnBackupCategory category;
    return Error{WriteAction, backupPath, std::error_code(1, category)};
  }
  Result<AtomicReplace> backup = AtomicReplace::Begin(backupPath, AtomicReplace::Existing::Optional);
  if (!backup) return backup.Failure();
  Result<FileDescriptor> file = backup.Value().OpenForWriting();
  if (!file) return file.Failure();
  const Result<std::int64_t> copied = CopyFileOver(list.Descriptor, list.Path, file.Value(), backupPath, WriteAction);
  if (!copied) return copied.Failure();
  if (const std::error_code reason = file.Value().Sync()) return Error{WriteAction, backupPath, reason};
  if (const std::error_code reason = file.Value().Close()) return Error{WriteAction, backupPath, reason};
  return backup.Value().Commit();
}

// The run's side of a wait: Ctrl-Break, and a notice on the screen and
// for standard error. The notice is taken off the screen again, so the
// run's screens are the same after a wait as without one.
class RunWaiter final : public LockWaiter {
 public:
  RunWaiter(TextConsole& console, const ConversionRequest& request) : console_(console), request_(request) {}
  ~RunWaiter() override = default;
  RunWaiter(const RunWaiter&) = delete;
  RunWaiter& operator=(const RunWaiter&) = delete;

  void CheckInterrupt() override { console_.CheckInterrupt(); }
  void StillWaiting(std::string_view notice) override {
    Say(notice);
    if (request_.Notice) request_.Notice(notice);
  }
  // A notice that stays: on the screen and for standard error.
  void Warn(std::string_view warning) {
    StillWaiting(warning);
    shownRows_ = 0;
  }
  void ScreenCleared() { shownRows_ = 0; }
  void Clear() {
    if (shownRows_ == 0) return;
    const std::uint8_t attr = console_.CurrentAttr();
    console_.SetCurrentAttr(TextColour::LightGrey);
    for (int row = NoticeRow; row < NoticeRow + shownRows_; ++row) {
      console_.MoveTo(1, row);
      console_.WriteText(std::string(ScreenModel::Columns - (row == ScreenModel::Rows ? 1 : 0), ' '));
    }
    console_.SetCurrentAttr(attr);
    shownRows_ = 0;
  }

 private:
  void Say(std::string_view line) {
    Clear();
    const std::uint8_t attr = console_.CurrentAttr();
    const int column = console_.CursorColumn();
    const int row = console_.CursorRow();
    console_.SetCurrentAttr(TextColour::LightGrey);
    for (const std::string& part : WrapAtWords(Utf8ToCp437(line), ScreenModel::Columns)) {
      if (NoticeRow + shownRows_ > ScreenModel::Rows) break;
      console_.MoveTo(1, NoticeRow + shownRows_++);
      console_.WriteText(part);
    }
    console_.MoveTo(column, row);
    console_.SetCurrentAttr(attr);
  }

  TextConsole& console_;
  const ConversionRequest& request_;
  int shownRows_ = 0;
};

// The bar of each pass: the separator pass's, and with pcb the colour
// pass's. The rules run together over the list, so both bars follow the
// bytes of the list's lines read.
class Meters final : public PassProgress {
 public:
  Meters(TextConsole& console, const BarImages& images, bool pcbMode, std::int64_t listSize)
      : console_(console), listSize_(listSize), separator_(console, images, SeparatorMeter.BarRow, listSize) {
    if (pcbMode) colour_.emplace(console, images, ColourMeter.BarRow, listSize);
  }
  void BeforeRead() override { console_.CheckInterrupt(); }
  void Read(std::size_t bytes) override {
    separator_.Count(bytes);
    if (colour_) colour_->Count(bytes);
  }
  void LineDone() override {
    separator_.Step();
    if (colour_) colour_->Step();
  }
  std::int64_t ListSize() const { return listSize_; }
  void Draw(int image) {
    separator_.Draw(image);
    if (colour_) colour_->Draw(image);
  }
  // The bars complete, the way a run of one pass after the other leaves them.
  void Complete() {
    separator_.Draw(BarImageCount);
    EndBar(console_);
    if (!colour_) return;
    DrawMeterHead(console_, ColourMeter);
    colour_->Draw(BarImageCount);
    EndBar(console_);
  }

 private:
  TextConsole& console_;
  const std::int64_t listSize_;
  ProgressMeter separator_;
  std::optional<ProgressMeter> colour_;
};

// What a run holds from before its screen is drawn to its end.
struct RunFiles {
  std::filesystem::path List;
  std::optional<RunLock> ListLock;
  NamedFile WorkFile;  // opened, not locked: for reserving its room
};

// What stops the run before it reads the list, if anything: the
// settings, the working file's directory and the file itself, the list's
// lock and the list.
Status Start(const Result<ConfigRecord>& settings, const QuillPaths& paths, RunWaiter& waiter,
             std::chrono::milliseconds limit, RunFiles& files) {
  if (!settings) return settings.Failure();
  if (paths.OwnDirectories) {
    if (const Status made = CreateParentDirectories(paths.WorkFile); !made) return made.Failure();
  }
  Result<FileDescriptor> work = OpenOrCreate(paths.WorkFile);
  if (!work) return work.Failure();
  files.WorkFile = NamedFile{std::move(work).Value(), paths.WorkFile};
  Result<RunLock> lock = RunLock::OnList(files.List, waiter, limit);
  if (!lock) return lock.Failure();
  files.ListLock.emplace(std::move(lock).Value());
  return {};
}

// One conversion of the list as it is now, into a temporary beside it,
// flushed; room for the working file's copy made sure of. The
// replacement, or the Error.
struct Converted {
  AtomicReplace Replacement;
  FileVersion Source;
  ListCounts Counts;
};

Result<Converted> ConvertOnce(const ConfigRecord& config, const ListRules& rules, RunFiles& files,
                              std::optional<Meters>& meters, TextConsole& console, const BarImages& images) {
  const NamedFile& list = files.ListLock->File();
  const Result<FileVersion> source = VersionOf(list.Descriptor, list.Path);
  if (!source) return source.Failure();
  Result<AtomicReplace> replacement = AtomicReplace::Begin(files.List, AtomicReplace::Existing::Required);
  if (!replacement) return replacement.Failure();
  Result<FileDescriptor> target = replacement.Value().OpenForWriting();
  if (!target) return target.Failure();
  LineWriter writer(NamedFile{std::move(target).Value(), replacement.Value().Target()}, ReplaceAction);
  writer.StartWriteBackEarly();

  meters.emplace(console, images, rules.PcbMode, source.Value().Size);
  DescriptorBlocks blocks(list);
  LineReader reader(blocks);
  const Result<ListCounts> counts = ConvertList(reader, config, rules, writer, *meters);
  if (!counts) return counts.Failure();
  // Decided before the list is touched.
  if (ConvertedInOtherLayout(counts.Value()))
    return Error{ErrorAction::Convert, list.Path, ConvertedInAnotherLayout(rules.Entries)};
  meters->Draw(BarImageCount - 1);
  if (Status flushed = writer.Finish(LineWriter::Durability::Synced); !flushed) return flushed.Failure();
  // The working file takes its copy only after the list is replaced; a
  // disk too full for it is found now, while the list can still stay.
  if (Status room = ReserveSpace(files.WorkFile.Descriptor, files.WorkFile.Path, writer.BytesWritten(), WriteAction);
      !room)
    return room.Failure();
  return Converted{std::move(replacement).Value(), source.Value(), counts.Value()};
}

// Converts and replaces the list; converts again when the list changed
// meanwhile (an upload landed).
Result<ListCounts> ConvertAndReplace(const ConfigRecord& config, const ConversionRequest& request, RunFiles& files,
                                     std::optional<Meters>& meters, TextConsole& console, const BarImages& images,
                                     RunWaiter& waiter) {
  for (int conversion = 1; conversion <= MostConversions; ++conversion) {
    if (conversion > 1) {
      // Let go first: the list may be the same file still, and a second
      // lock on it would wait for this one.
      files.ListLock.reset();
      Result<RunLock> lock = RunLock::OnList(files.List, waiter, request.LockWait);
      if (!lock) return lock.Failure();
      files.ListLock.emplace(std::move(lock).Value());
    }
    Result<Converted> converted =
        ConvertOnce(config, ListRules{request.PcbMode, request.Entries}, files, meters, console, images);
    if (!converted) return converted.Failure();
    const Result<FileVersion> now = VersionAt(files.List);
    if (!now) return now.Failure();
    if (now.Value() != converted.Value().Source) continue;
    if (request.Backup) {
      if (Status kept = WriteBackup(files.ListLock->File()); !kept) return kept.Failure();
    }
    AtomicReplace& replacement = converted.Value().Replacement;
    const bool otherNames = replacement.TargetHasOtherNames();
    if (Status committed = replacement.Commit(); !committed) return committed.Failure();
    if (otherNames) {
      waiter.Warn(ShownPath(files.List) + " has other names (hard links): they keep the old list.");
    }
    return converted.Value().Counts;
  }
  return Error{ReplaceAction, files.List, KeptChanging()};
}

// The working file becomes a copy of the new list, written over in place
// and cut to size: emptying it first, or a rename over it, would have
// the file system flush it at once. A failure empties it, so it never
// holds part of a list; the list is converted all the same, and the run
// says so.
void CopyToWorkFile(const std::filesystem::path& list, const QuillPaths& paths, std::chrono::milliseconds limit,
                    RunWaiter& waiter) {
  // Opened by its name after the rename (Windows renames only a file
  // nobody holds open): an upload in the moment since would be in the
  // copy, which is then still a whole list, the one the area has.
  Result<FileDescriptor> opened = OpenRegularFile(list);
  if (!opened) {
    waiter.Warn(opened.Failure().Message() + " - the list is converted; the work file keeps an older result.");
    return;
  }
  const NamedFile newList{std::move(opened).Value(), list};
  const Result<RunLock> lock = RunLock::OnWorkFile(paths.WorkFile, waiter, limit);
  if (!lock) {
    waiter.Warn(lock.Failure().Message() + " - the list is converted; the work file keeps an older result.");
    return;
  }
  const NamedFile& work = lock.Value().File();
  const Result<std::int64_t> copied =
      CopyFileOver(newList.Descriptor, newList.Path, work.Descriptor, work.Path, WriteAction);
  const Status cut = copied ? SetFileLength(work.Descriptor, work.Path, copied.Value(), WriteAction) : copied.Failure();
  if (cut) return;
  static_cast<void>(SetFileLength(work.Descriptor, work.Path, 0, WriteAction));
  waiter.Warn(cut.Failure().Message() + " - the list is converted; the work file is left empty.");
}

Error Fail(TextConsole& console, const MeterPlace& place, const Error& error) {
  WriteFailure(console, place, UnchangedListLine(error));
  return error;
}

// The area's path on the screen's last row, cut at its start where it is
// long, so its end shows.
void ShowAreaName(TextConsole& console, const Area& area) {
  const std::string name = CutAtStart(Utf8ToCp437(PathToUtf8(*area.List)), ScreenModel::Columns - 1);
  const std::uint8_t attr = console.CurrentAttr();
  console.SetCurrentAttr(TextColour::LightGrey);
  console.MoveTo(1, ScreenModel::Rows);
  console.WriteText(name);
  console.SetCurrentAttr(attr);
}

// The conversion screen for this area: faded in for the first, its
// meters cleared and its area named for each after it.
void ShowScreen(TextConsole& console, const ConversionRequest& request, const Area& area, RunWaiter& waiter) {
  if (!request.ScreenShown) {
    FadeOut(console);
    SetTextMode(console);
  } else {
    console.SetCurrentAttr(TextColour::LightGrey);
    console.ClearScreen();
  }
  waiter.ScreenCleared();
  DrawConversionScreen(console);
  if (request.SeveralAreas) ShowAreaName(console, area);
  if (request.PcbMode) {
    // Both rules run in the one pass, so both meters stand from its start.
    console.SetForeground(TextColour::LightGrey);
    console.SetBackground(TextColour::Black);
    DrawMeterHead(console, ColourMeter);
  }
}

}  // namespace

std::string UnchangedListLine(const Error& error) { return error.Message() + Unchanged; }

Result<std::optional<ListCounts>> ConvertArea(TextConsole& console, const Result<ConfigRecord>& settings,
                                              const ConversionRequest& request, const QuillPaths& paths,
                                              const Area& area) {
  if (!area.List) {
    if (!request.SeveralAreas) ShowNotFoundScreen(console);
    return std::optional<ListCounts>();
  }
  const BarImages images = BuildBarImages();
  RunWaiter waiter(console, request);

  // Taken before the screen is faded; a failure here is shown once the
  // conversion screen stands, on the row "DoNe." would have had.
  RunFiles files{*area.List, std::nullopt, NamedFile{}};
  const Status started = Start(settings, paths, waiter, request.LockWait, files);
  ShowScreen(console, request, area, waiter);
  if (!started) return Fail(console, SeparatorMeter, started.Failure());
  const MeterPlace& last = request.PcbMode ? ColourMeter : SeparatorMeter;

  std::optional<Meters> meters;
  const Result<ListCounts> replaced =
      ConvertAndReplace(settings.Value(), request, files, meters, console, images, waiter);
  if (!replaced) return Fail(console, last, replaced.Failure());
  if (!request.KeepWorkFile) {
    files.ListLock.reset();
  } else if (meters->ListSize() < LargeList) {
    files.ListLock.reset();
    CopyToWorkFile(files.List, paths, request.LockWait, waiter);
  } else {
    // The old list's last open file is the lock's: closing it frees the
    // old list's blocks, which on a large list takes as long as the
    // working file's copy, so the two run side by side.
    const std::jthread release([lock = std::move(files.ListLock)]() mutable { lock.reset(); });
    CopyToWorkFile(files.List, paths, request.LockWait, waiter);
  }
  waiter.Clear();
  meters->Complete();
  WriteDone(console);
  return std::optional<ListCounts>(replaced.Value());
}

Status RunConversion(TextConsole& console, const Result<ConfigRecord>& settings, const ConversionRequest& request,
                     const QuillPaths& paths, const std::filesystem::path& listDirectory) {
  const Area area = AreaInDirectory(listDirectory);
  const Result<std::optional<ListCounts>> converted = ConvertArea(console, settings, request, paths, area);
  if (!converted) return converted.Failure();
  if (area.NotRegular) return Error{ErrorAction::Read, *area.NotRegular, MakeErrorCode(FileProblem::NotARegularFile)};
  return {};
}

void CopyListToWorkFile(TextConsole& console, const ConversionRequest& request, const std::filesystem::path& list,
                        const QuillPaths& paths) {
  RunWaiter waiter(console, request);
  CopyToWorkFile(list, paths, request.LockWait, waiter);
}

}  // namespace quill

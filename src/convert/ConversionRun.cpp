#include "convert/ConversionRun.h"

#include <cctype>
#include <optional>
#include <string>
#include <thread>

#include "convert/ConversionScreen.h"
#include "convert/ListReplacement.h"
#include "convert/NotFoundScreen.h"
#include "convert/ProgressMeter.h"
#include "convert/RunLock.h"
#include "convert/engine/BlockSource.h"
#include "convert/engine/LineReader.h"
#include "convert/engine/LineRule.h"
#include "convert/engine/LineWriter.h"
#include "convert/engine/ListConversion.h"
#include "convert/engine/ListFile.h"
#include "convert/engine/ListPreview.h"
#include "platform/AtomicReplace.h"
#include "platform/Directories.h"
#include "platform/FileCreation.h"
#include "platform/FileMode.h"
#include "platform/FilePlace.h"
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
// From this size on, letting go of the old list is worth a thread.
constexpr std::int64_t LargeList = 4 * 1024 * 1024;
// Below both meters (the colour pass's "DoNe." is on row 11): where a
// notice stands while the run waits.
constexpr int NoticeRow = 13;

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
  Meters(TextConsole& console, const BarImages& images, const RuleSet& rules, std::int64_t listSize)
      : console_(console), listSize_(listSize), separator_(console, images, SeparatorMeter.BarRow, listSize) {
    if (rules.Colours()) colour_.emplace(console, images, ColourMeter.BarRow, listSize);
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

// The run's side of the replacement: the meters of each conversion, and
// the waits and warnings.
class RunHost final : public ReplacementHost {
 public:
  RunHost(TextConsole& console, const BarImages& images, const RuleSet& rules, RunWaiter& waiter)
      : console_(console), images_(images), rules_(rules), waiter_(waiter) {}
  PassProgress& ConversionStarts(std::int64_t listSize) override {
    return meters_.emplace(console_, images_, rules_, listSize);
  }
  void ConversionEnds() override { meters_->Draw(BarImageCount - 1); }
  void Warn(std::string_view warning) override { waiter_.Warn(warning); }
  LockWaiter& Waiter() override { return waiter_; }
  Meters& CurrentMeters() { return *meters_; }

 private:
  TextConsole& console_;
  const BarImages& images_;
  const RuleSet rules_;
  RunWaiter& waiter_;
  std::optional<Meters> meters_;
};

// What stops the run before it reads the list, if anything: the
// settings, the working file's directory and the file itself, the list's
// place, its lock and the list.
Status Start(const Result<ConfigRecord>& settings, const QuillPaths& paths, RunWaiter& waiter,
             std::chrono::milliseconds limit, RunFiles& files) {
  if (!settings) return settings.Failure();
  if (paths.OwnDirectories) {
    if (const Status made = CreateParentDirectories(paths.WorkFile); !made) return made.Failure();
  }
  Result<FileDescriptor> work = OpenOrCreate(paths.WorkFile);
  if (!work) return work.Failure();
  files.WorkFile = NamedFile{std::move(work).Value(), paths.WorkFile};
  Result<FilePlace> list = FilePlace::Find(files.ListPath, ErrorAction::Replace);
  if (!list) return list.Failure();
  files.List.emplace(std::move(list).Value());
  Result<RunLock> lock = RunLock::OnList(*files.List, waiter, limit);
  if (!lock) return lock.Failure();
  files.ListLock.emplace(std::move(lock).Value());
  return {};
}

// A new working file, a copy of the new list with mode, in its place.
Status ReplaceWorkFile(const NamedFile& newList, const std::filesystem::path& workFile, const FileMode& mode) {
  const Result<FilePlace> place = FilePlace::Find(workFile, ErrorAction::Create);
  if (!place) return place.Failure();
  Result<AtomicReplace> replacement = AtomicReplace::Begin(place.Value(), AtomicReplace::Existing::Optional, mode);
  if (!replacement) return replacement.Failure();
  const Result<FileDescriptor> file = replacement.Value().OpenForWriting();
  if (!file) return file.Failure();
  const Result<std::int64_t> copied =
      CopyFileOver(newList.Descriptor, newList.Path, file.Value(), replacement.Value().TemporaryFile(), WriteAction);
  if (!copied) return copied.Failure();
  return replacement.Value().Commit();
}

// The working file becomes a copy of the new list, written over in place
// and cut to size: emptying it first, or a rename over it, would have
// the file system flush it at once. A failure empties it, so it never
// holds part of a list; the list is converted all the same, and the run
// says so. It is no more anyone's to read than the list: where it is not
// this user's, or its permission bits are not the list's (at most those a
// new file gets), a new file of this user's with those bits takes its
// place, so nobody keeps a way in that an older mode gave.
void CopyToWorkFile(const NamedFile& newList, const QuillPaths& paths, std::chrono::milliseconds limit,
                    RunWaiter& waiter) {
  const Result<RunLock> lock = RunLock::OnWorkFile(paths.WorkFile, waiter, limit);
  if (!lock) {
    waiter.Warn(lock.Failure().Message() + " - the list is converted; the work file keeps an older result.");
    return;
  }
  const NamedFile& work = lock.Value().File();
  const Result<FileMode> listMode = ModeOf(newList.Descriptor, newList.Path);
  const Result<FileMode> workMode = ModeOf(work.Descriptor, work.Path);
  const std::uint32_t wanted = listMode ? listMode.Value().Permissions & NewFilePermissions() & 0644 : 0;
  if (workMode && workMode.Value().Owner == CurrentUser() && workMode.Value().Permissions == wanted) {
    const Result<std::int64_t> copied =
        CopyFileOver(newList.Descriptor, newList.Path, work.Descriptor, work.Path, WriteAction);
    const Status cut =
        copied ? SetFileLength(work.Descriptor, work.Path, copied.Value(), WriteAction) : copied.Failure();
    if (cut) return;
    static_cast<void>(SetFileLength(work.Descriptor, work.Path, 0, WriteAction));
    waiter.Warn(cut.Failure().Message() + " - the list is converted; the work file is left empty.");
    return;
  }
  const Status replaced = ReplaceWorkFile(newList, paths.WorkFile, FileMode{wanted, std::nullopt, std::nullopt});
  if (!replaced)
    waiter.Warn(replaced.Failure().Message() + " - the list is converted; the work file keeps an older result.");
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
  DrawConversionScreen(console, request.Rules.Strips() ? StripMeter : SeparatorMeter);
  if (request.SeveralAreas) ShowAreaName(console, area);
  if (request.Rules.Colours()) {
    // Both rules run in the one pass, so both meters stand from its start.
    console.SetForeground(TextColour::LightGrey);
    console.SetBackground(TextColour::Black);
    DrawMeterHead(console, ColourMeter);
  }
}

}  // namespace

std::string UnchangedListLine(const Error& error) {
  // The one failure after the list was replaced says what became of it.
  if (IsKeptUploads(error)) return error.Message();
  return error.Message() + Unchanged;
}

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
  RunFiles files{*area.List, std::nullopt, std::nullopt, NamedFile{}};
  const Status started = Start(settings, paths, waiter, request.LockWait, files);
  ShowScreen(console, request, area, waiter);
  if (!started) return Fail(console, SeparatorMeter, started.Failure());
  const MeterPlace& last = request.Rules.Colours() ? ColourMeter : SeparatorMeter;

  RunHost host(console, images, request.Rules, waiter);
  const ReplacementRequest replacement{.Rules = request.Rules, .Backup = request.Backup, .LockWait = request.LockWait};
  Result<ReplacedList> replaced = ConvertAndReplace(settings.Value(), replacement, files, host);
  if (!replaced) return Fail(console, last, replaced.Failure());
  Meters& meters = host.CurrentMeters();
  if (!request.KeepWorkFile) {
    files.ListLock.reset();
  } else {
    Result<FileDescriptor> opened = replaced.Value().Replacement.OpenReplaced();
    if (!opened) {
      waiter.Warn(opened.Failure().Message() + " - the list is converted; the work file keeps an older result.");
    } else if (meters.ListSize() < LargeList) {
      files.ListLock.reset();
      CopyToWorkFile(NamedFile{std::move(opened).Value(), files.ListPath}, paths, request.LockWait, waiter);
    } else {
      // The old list's last open file is the lock's: closing it frees the
      // old list's blocks, which on a large list takes as long as the
      // working file's copy, so the two run side by side.
      const std::jthread release([lock = std::move(files.ListLock)]() mutable { lock.reset(); });
      CopyToWorkFile(NamedFile{std::move(opened).Value(), files.ListPath}, paths, request.LockWait, waiter);
    }
  }
  waiter.Clear();
  meters.Complete();
  if (const std::optional<Error>& late = replaced.Value().LateFailure) {
    WriteFailure(console, last, late->Message());
    return *late;
  }
  WriteDone(console);
  return std::optional<ListCounts>(replaced.Value().Counts);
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
  Result<FileDescriptor> opened = OpenRegularFile(list);
  if (!opened) {
    waiter.Warn(opened.Failure().Message() + " - the list is converted; the work file keeps an older result.");
    return;
  }
  CopyToWorkFile(NamedFile{std::move(opened).Value(), list}, paths, request.LockWait, waiter);
}

}  // namespace quill

#include "convert/ListRun.h"

#include <optional>
#include <string>
#include <thread>

#include "platform/AtomicReplace.h"
#include "platform/Directories.h"
#include "platform/FileCreation.h"
#include "platform/FileMode.h"
#include "platform/FilePlace.h"
#include "platform/FileSpace.h"
#include "platform/KernelCopy.h"
#include "platform/NamedFile.h"
#include "platform/RegularFile.h"

namespace quill {

namespace {

constexpr const char* Unchanged = " - the list is unchanged.";
constexpr const char* OlderResult = " - the list is converted; the work file keeps an older result.";
constexpr const char* WriteAction = ErrorAction::Write;
// From this size on, letting go of the old list is worth a thread.
constexpr std::int64_t LargeList = 4 * 1024 * 1024;

// Passes the replacement's calls on, and keeps the size of the list last
// converted.
class SizeKeeper final : public ReplacementHost {
 public:
  explicit SizeKeeper(ListRunObserver& observer) : observer_(observer) {}
  PassProgress& ConversionStarts(std::int64_t listSize) override {
    listSize_ = listSize;
    return observer_.ConversionStarts(listSize);
  }
  void ConversionEnds() override { observer_.ConversionEnds(); }
  void Warn(std::string_view warning) override { observer_.Warn(warning); }
  LockWaiter& Waiter() override { return observer_; }
  std::int64_t ListSize() const { return listSize_; }

 private:
  ListRunObserver& observer_;
  std::int64_t listSize_ = 0;
};

// What stops the run before it reads the list, if anything: the
// settings, the working file's directory and the file itself, the list's
// place, its lock and the list.
Status Start(const Result<ConfigRecord>& settings, const QuillPaths& paths, LockWaiter& waiter,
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
                    ListRunObserver& observer) {
  const Result<RunLock> lock = RunLock::OnWorkFile(paths.WorkFile, observer, limit);
  if (!lock) {
    observer.Warn(lock.Failure().Message() + OlderResult);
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
    observer.Warn(cut.Failure().Message() + " - the list is converted; the work file is left empty.");
    return;
  }
  const Status replaced = ReplaceWorkFile(newList, paths.WorkFile, FileMode{wanted, std::nullopt, std::nullopt});
  if (!replaced) observer.Warn(replaced.Failure().Message() + OlderResult);
}

}  // namespace

std::string UnchangedListLine(const Error& error) {
  // The one failure after the list was replaced says what became of it.
  if (IsKeptUploads(error)) return error.Message();
  return error.Message() + Unchanged;
}

Result<ListRunOutcome> RunOverList(const Result<ConfigRecord>& settings, const ListRunRequest& request,
                                   const QuillPaths& paths, const std::filesystem::path& listPath,
                                   ListRunObserver& observer) {
  RunFiles files{listPath, std::nullopt, std::nullopt, NamedFile{}};
  const Status started = Start(settings, paths, observer, request.LockWait, files);
  observer.Started(started);
  if (!started) return started.Failure();

  SizeKeeper host(observer);
  const ReplacementRequest replacement{.Rules = request.Rules, .Backup = request.Backup, .LockWait = request.LockWait};
  Result<ReplacedList> replaced = ConvertAndReplace(settings.Value(), replacement, files, host);
  if (!replaced) return replaced.Failure();
  if (!request.KeepWorkFile) {
    files.ListLock.reset();
  } else {
    Result<FileDescriptor> opened = replaced.Value().Replacement.OpenReplaced();
    if (!opened) {
      observer.Warn(opened.Failure().Message() + OlderResult);
    } else if (host.ListSize() < LargeList) {
      files.ListLock.reset();
      CopyToWorkFile(NamedFile{std::move(opened).Value(), files.ListPath}, paths, request.LockWait, observer);
    } else {
      // The old list's last open file is the lock's: closing it frees the
      // old list's blocks, which on a large list takes as long as the
      // working file's copy, so the two run side by side.
      const std::jthread release([lock = std::move(files.ListLock)]() mutable { lock.reset(); });
      CopyToWorkFile(NamedFile{std::move(opened).Value(), files.ListPath}, paths, request.LockWait, observer);
    }
  }
  return ListRunOutcome{replaced.Value().Counts, replaced.Value().LateFailure};
}

Result<std::optional<ListCounts>> RunOverArea(const Result<ConfigRecord>& settings, const ListRunRequest& request,
                                              const QuillPaths& paths, const Area& area, ListRunObserver& observer) {
  if (!area.List) return std::optional<ListCounts>();
  const Result<ListRunOutcome> run = RunOverList(settings, request, paths, *area.List, observer);
  if (!run) return run.Failure();
  if (run.Value().LateFailure) return *run.Value().LateFailure;
  return std::optional<ListCounts>(run.Value().Counts);
}

void CopyListToWorkFile(std::chrono::milliseconds lockWait, const std::filesystem::path& list, const QuillPaths& paths,
                        ListRunObserver& observer) {
  Result<FileDescriptor> opened = OpenRegularFile(list);
  if (!opened) {
    observer.Warn(opened.Failure().Message() + OlderResult);
    return;
  }
  CopyToWorkFile(NamedFile{std::move(opened).Value(), list}, paths, lockWait, observer);
}

}  // namespace quill

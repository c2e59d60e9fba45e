#include "convert/ListReplacement.h"

#include <cctype>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "convert/engine/BlockSource.h"
#include "convert/engine/LayoutSurvey.h"
#include "convert/engine/LineReader.h"
#include "convert/engine/LineWriter.h"
#include "convert/engine/ListPreview.h"
#include "platform/FileIdentity.h"
#include "platform/FileMode.h"
#include "platform/FileSpace.h"
#include "platform/FileVersion.h"
#include "platform/KernelCopy.h"
#include "platform/ReadLease.h"
#include "platform/RegularFile.h"
#include "platform/ShownName.h"
#include "screen/ControlBytes.h"

namespace quill {

namespace {

constexpr const char* WriteAction = ErrorAction::Write;
constexpr const char* ReplaceAction = ErrorAction::Replace;
constexpr const char* KeptUploadsAction = "The lines uploaded during the run could not be added to ";
// The first conversion, and one more for each time the list was rewritten
// (or another file renamed over it) meanwhile.
constexpr int MostConversions = 1 + 3;
// Rounds of lines added after the swap, each for what the last one missed.
constexpr int MostAppendRounds = 100;
// Milliseconds to wait for a writer of the old list to close it.
constexpr int MostWriterWaits = 200;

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
  return stem + (lower ? ".bak" : ".BAK");
}

// The list as read, whole, as NAME.BAK in the list's directory: the same
// safe replacement as every file written, with the list's owner and
// permission bits (a backup is no more anyone's to read than the list).
Status WriteBackup(const FilePlace& listPlace, const NamedFile& list) {
  const std::filesystem::path name = BackupName(listPlace.Name());
  const std::filesystem::path backupPath = listPlace.Path().parent_path() / BackupName(listPlace.Path().filename());
  if (IsOwnBackup(listPlace.Name()) || IsOwnBackup(listPlace.Path())) {
    static const OwnBackupCategory category;
    return Error{WriteAction, backupPath, std::error_code(1, category)};
  }
  const Result<FileMode> mode = ModeOf(list.Descriptor, list.Path);
  if (!mode) return mode.Failure();
  const Result<FilePlace> place = listPlace.Beside(name, ErrorAction::Write);
  if (!place) return place.Failure();
  Result<AtomicReplace> backup = AtomicReplace::Begin(place.Value(), AtomicReplace::Existing::Optional, mode.Value());
  if (!backup) return backup.Failure();
  Result<FileDescriptor> file = backup.Value().OpenForWriting();
  if (!file) return file.Failure();
  const Result<std::int64_t> copied = CopyFileOver(list.Descriptor, list.Path, file.Value(), backupPath, WriteAction);
  if (!copied) return copied.Failure();
  if (const std::error_code reason = file.Value().Sync()) return Error{WriteAction, backupPath, reason};
  if (const std::error_code reason = file.Value().Close()) return Error{WriteAction, backupPath, reason};
  return backup.Value().Commit();
}

// The blocks of the list as the reader takes them, counted: how far the
// conversion got, and whether lines appended after that point may follow
// it (the bytes before them end at a line end and hold no Ctrl-Z).
class TalliedBlocks final : public BlockSource {
 public:
  explicit TalliedBlocks(BlockSource& source) : source_(source) {}
  Result<std::string_view> Next() override {
    Result<std::string_view> block = source_.Next();
    if (block && !block.Value().empty()) {
      const std::string_view bytes = block.Value();
      read_ += static_cast<std::int64_t>(bytes.size());
      last_ = bytes.back();
      endMark_ = endMark_ || std::memchr(bytes.data(), static_cast<char>(ControlByte::EndOfFile), bytes.size());
    }
    return block;
  }
  std::int64_t Read() const { return read_; }
  bool EndsAtLineEnd() const { return read_ > 0 && last_ == '\n' && !endMark_; }

 private:
  BlockSource& source_;
  std::int64_t read_ = 0;
  char last_ = '\0';
  bool endMark_ = false;
};

// One conversion of the list as it is now, into a temporary beside it,
// flushed; room for the working file's copy made sure of.
struct Converted {
  AtomicReplace Replacement;
  FileVersion Source;
  std::unique_ptr<ListConverter> Converter;
  ListCounts Counts;         // of the conversion, what auto would find included
  std::string GainedStart;   // the gained bytes read already, for auto's choice
  std::int64_t Read = 0;     // bytes of the list converted
  bool Continuable = false;  // lines it gains can follow them
  std::int64_t Written = 0;  // bytes of the new list
};

Result<Converted> ConvertOnce(const ConfigRecord& config, const RuleSet& rules, RunFiles& files,
                              ReplacementHost& host) {
  const NamedFile& list = files.ListLock->File();
  const Result<FileVersion> source = VersionOf(list.Descriptor, list.Path);
  if (!source) return source.Failure();
  Result<AtomicReplace> replacement = AtomicReplace::Begin(*files.List, AtomicReplace::Existing::Required);
  if (!replacement) return replacement.Failure();
  Result<FileDescriptor> target = replacement.Value().OpenForWriting();
  if (!target) return target.Failure();
  LineWriter writer(NamedFile{std::move(target).Value(), replacement.Value().Target()}, ReplaceAction);
  writer.StartWriteBackEarly();

  PassProgress& progress = host.ConversionStarts(source.Value().Size);
  DescriptorBlocks blocks(list);
  TalliedBlocks tallied(blocks);
  LineReader reader(tallied);
  auto converter = std::make_unique<ListConverter>(config, rules);
  if (Status converted = converter->Convert(reader, writer, progress); !converted) return converted.Failure();
  // A list converted in another layout is refused before it is touched.
  ListCounts counts = converter->Counts();
  if (Status found = FindWithAuto(list.Path, config, rules, counts); !found) return found.Failure();
  host.ConversionEnds();
  if (Status flushed = writer.Finish(LineWriter::Durability::Synced); !flushed) return flushed.Failure();
  // The working file takes its copy only after the list is replaced; a
  // disk too full for it is found now, while the list can still stay.
  if (Status room = ReserveSpace(files.WorkFile.Descriptor, files.WorkFile.Path, writer.BytesWritten(), WriteAction);
      !room)
    return room.Failure();
  const bool continuable = tallied.EndsAtLineEnd() && converter->ContinuesAlike();
  return Converted{std::move(replacement).Value(),
                   source.Value(),
                   std::move(converter),
                   std::move(counts),
                   {},
                   tallied.Read(),
                   continuable,
                   writer.BytesWritten()};
}

class NoProgress final : public PassProgress {};

// The lines the old list gained since the conversion read it, converted
// after the rest and appended to the new list, until it gains no more. What
// follows bytes that did not end at a line end (an uploader's line still
// being written) or came after a Ctrl-Z is appended as it is.
Status AppendGained(Converted& converted, const NamedFile& old, const std::filesystem::path& list) {
  // Only a writer that opened the old list before the swap still writes to
  // it; one that never stops is what no run can wait for.
  for (int round = 0; round < MostAppendRounds; ++round) {
    const Result<std::int64_t> size = FileSize(old.Descriptor, old.Path);
    if (!size) return size.Failure();
    if (size.Value() <= converted.Read) return {};
    Result<FileDescriptor> appender = converted.Replacement.OpenForAppending();
    if (!appender) return appender.Failure();
    if (!converted.Continuable) {
      const Result<std::int64_t> copied =
          AppendRest(old.Descriptor, old.Path, converted.Read, appender.Value(), list, WriteAction);
      if (!copied) return copied.Failure();
      if (const std::error_code reason = appender.Value().Sync()) return Error{WriteAction, list, reason};
      converted.Read += copied.Value();
      continue;
    }
    LineWriter writer(NamedFile{std::move(appender).Value(), list}, WriteAction);
    DescriptorBlocks blocks(old);  // from where the conversion stopped
    PrefixedBlocks gained(std::exchange(converted.GainedStart, {}), blocks);
    TalliedBlocks tallied(gained);
    LineReader reader(tallied);
    NoProgress progress;
    if (Status added = converted.Converter->Convert(reader, writer, progress); !added) return added.Failure();
    if (Status flushed = writer.Finish(LineWriter::Durability::Synced); !flushed) return flushed.Failure();
    converted.Read += tallied.Read();
    converted.Continuable = tallied.EndsAtLineEnd();
  }
  return {};
}

// A writer that opened the old list before the swap may write to it still
// (an uploader that is slow to finish its line). Until the system says none
// has it open for writing, for a while, what such a writer adds is taken
// as well; where it cannot say, what is there now.
Status AppendAfterWriters(Converted& converted, const NamedFile& old, const std::filesystem::path& list) {
  for (int wait = 0; wait < MostWriterWaits; ++wait) {
    const ReadLease lease(old.Descriptor);
    if (lease.Found() != ReadLease::Finding::Writers) return AppendGained(converted, old, list);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (Status added = AppendGained(converted, old, list); !added) return added;
  }
  return {};
}

// A name beside the list for the old list with its uploads, that nothing
// stands at yet.
Result<std::filesystem::path> KeepUploads(AtomicReplace& replacement) {
  std::filesystem::path name = replacement.Target().filename();
  name += ".uploads";
  Status kept = replacement.KeepOld(name);
  for (int number = 1; !kept && number < 10; ++number) {
    name.replace_extension(".uploads" + std::to_string(number));
    kept = replacement.KeepOld(name);
  }
  if (!kept) return kept.Failure();
  return replacement.Target().parent_path() / name;
}

enum class AfterSwap { Done, ConvertAgain };

// Swapped back: the list as it stands is converted again. What an uploader
// appended to the new list in the moment between goes to it too.
Result<AfterSwap> SwapBack(Converted& converted) {
  AtomicReplace& replacement = converted.Replacement;
  if (Result<bool> back = replacement.Exchange(); !back) return back.Failure();
  const Result<std::int64_t> size = FileSize(replacement.File(), replacement.Target());
  if (!size) return size.Failure();
  if (size.Value() > converted.Written) {
    const Result<FileDescriptor> list = replacement.OpenTargetForAppending();
    if (!list) return list.Failure();
    const Result<std::int64_t> carried = AppendRest(replacement.File(), replacement.Target(), converted.Written,
                                                    list.Value(), replacement.Target(), WriteAction);
    if (!carried) return carried.Failure();
  }
  return AfterSwap::ConvertAgain;
}

// After the swap: what the old list did meanwhile decides.
Result<AfterSwap> Settle(Converted& converted, const NamedFile& old, std::optional<Error>& late) {
  AtomicReplace& replacement = converted.Replacement;
  const Result<FileDescriptor> swapped = replacement.OpenOld();
  if (!swapped) return swapped.Failure();
  const Result<FileIdentity> swappedIdentity = IdentityOf(swapped.Value(), replacement.TemporaryFile());
  const Result<FileIdentity> oldIdentity = IdentityOf(old.Descriptor, old.Path);
  const Result<FileVersion> now = VersionOf(old.Descriptor, old.Path);
  if (!swappedIdentity || !oldIdentity || !now) return SwapBack(converted);
  // Another file was renamed over the list before the swap.
  if (swappedIdentity.Value() != oldIdentity.Value()) return SwapBack(converted);
  const FileVersion& source = converted.Source;
  const bool grew = now.Value().Size > converted.Read;
  // Shorter than what was read, or rewritten in place at its size after
  // the reading had found it unchanged.
  const bool rewritten =
      now.Value().Size < converted.Read || (now.Value().Size == converted.Read && converted.Read == source.Size &&
                                            now.Value().ModifiedNanoseconds != source.ModifiedNanoseconds);
  if (rewritten || (grew && !converted.Continuable)) return SwapBack(converted);
  // A short list's layout was chosen from all its lines: the ones it gained
  // (what of them the choice's window holds) may choose another.
  if (grew && converted.Converter->LayoutChosenAtEnd()) {
    Result<std::string> start = ReadUpTo(old.Descriptor, old.Path, LayoutSurvey::Window);
    if (!start) return start.Failure();
    converted.GainedStart = std::move(start).Value();
    if (!converted.Converter->KeepsLayoutWith(converted.GainedStart)) return SwapBack(converted);
  }
  Status added = AppendGained(converted, old, replacement.Target());
  if (added) added = AppendAfterWriters(converted, old, replacement.Target());
  if (!added) {
    const Result<std::filesystem::path> kept = KeepUploads(replacement);
    const std::string rest = kept ? "; the list as it was, with them at its end, is kept in" : "; keeping them failed";
    late = Error{KeptUploadsAction + ShownPath(replacement.Target()) + rest, kept ? kept.Value() : kept.Failure().Path,
                 added.Failure().Code};
  }
  replacement.RemoveOld();
  return AfterSwap::Done;
}

}  // namespace

bool IsKeptUploads(const Error& error) { return error.Action.starts_with(KeptUploadsAction); }

Result<ReplacedList> ConvertAndReplace(const ConfigRecord& config, const ReplacementRequest& request, RunFiles& files,
                                       ReplacementHost& host) {
  for (int conversion = 1; conversion <= MostConversions; ++conversion) {
    if (conversion > 1) {
      // Let go first: the list may be the same file still, and a second
      // lock on it would wait for this one.
      files.ListLock.reset();
      Result<RunLock> lock = RunLock::OnList(*files.List, host.Waiter(), request.LockWait);
      if (!lock) return lock.Failure();
      files.ListLock.emplace(std::move(lock).Value());
    }
    Result<Converted> converted = ConvertOnce(config, request.Rules, files, host);
    if (!converted) return converted.Failure();
    Converted& run = converted.Value();
    // Before the change check, so a change while the backup is written is
    // seen as well.
    if (request.Backup) {
      if (Status kept = WriteBackup(*files.List, files.ListLock->File()); !kept) return kept.Failure();
    }
    const bool otherNames = run.Replacement.TargetHasOtherNames();
    const Result<bool> exchanged = run.Replacement.Exchange();
    if (!exchanged) return exchanged.Failure();
    std::optional<Error> late;
    if (exchanged.Value()) {
      const Result<AfterSwap> settled = Settle(run, files.ListLock->File(), late);
      if (!settled) return settled.Failure();
      if (settled.Value() == AfterSwap::ConvertAgain) continue;
    } else {
      // Nothing swaps here: the list is looked at just before the rename.
      const Result<FileVersion> now = VersionAt(*files.List);
      if (!now) return now.Failure();
      if (now.Value() != run.Source) continue;
      if (Status committed = run.Replacement.Commit(); !committed) return committed.Failure();
    }
    if (otherNames) host.Warn(ShownPath(files.ListPath) + " has other names (hard links): they keep the old list.");
    // The counts of all the lines, those appended included.
    ListCounts counts = run.Converter->Counts();
    counts.AutoFinds = run.Counts.AutoFinds;
    return ReplacedList{counts, std::move(run.Replacement), std::move(late)};
  }
  return Error{ReplaceAction, files.ListPath, KeptChanging()};
}

}  // namespace quill

#include "convert/ConversionRun.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/BlockSource.h"
#include "convert/ColourPass.h"
#include "convert/ConversionScreen.h"
#include "convert/LineReader.h"
#include "convert/LineStream.h"
#include "convert/LineWriter.h"
#include "convert/ListFile.h"
#include "convert/NotFoundScreen.h"
#include "convert/ProgressMeter.h"
#include "convert/SeparatorPass.h"
#include "convert/WorkFileLock.h"
#include "platform/AtomicReplace.h"
#include "platform/Directories.h"
#include "platform/FileCreation.h"
#include "platform/KernelCopy.h"
#include "platform/RegularFile.h"
#include "toolkit/FailureLine.h"
#include "toolkit/VideoHelpers.h"

namespace quill {

namespace {

constexpr const char* Unchanged = " - the list is unchanged.";
constexpr const char* WriteAction = "Cannot write";
constexpr const char* ReplaceAction = "Cannot replace";
constexpr std::size_t CopyBlockSize = 256 * 1024;

// What a pass is: its place on the screen and its line rule.
struct PassDescription {
  const MeterPlace& Place;
  std::function<std::unique_ptr<LineStream>(const ConfigRecord&)> MakeRule;
};

const PassDescription SeparatorPassDescription{SeparatorMeter, [](const ConfigRecord& config) {
                                                 return std::make_unique<SeparatorStream>(config);
                                               }};
const PassDescription ColourPassDescription{ColourMeter, [](const ConfigRecord& config) {
                                              return std::make_unique<ColourStream>(config);
                                            }};

// The separator pass always; with pcb the colour pass after it, reading the
// first pass's result.
std::span<const PassDescription* const> PassesFor(bool pcbMode) {
  static const std::array<const PassDescription*, 2> passes = {&SeparatorPassDescription, &ColourPassDescription};
  return std::span(passes).first(pcbMode ? 2 : 1);
}

// The list open for reading and the working file created, as a pass starts.
struct PassFiles {
  FileDescriptor Source;
  std::filesystem::path SourcePath;
  std::int64_t SourceSize = 0;
  LineWriter Work;
};

Result<PassFiles> OpenPass(const std::filesystem::path& source, const std::filesystem::path& workFile) {
  Result<FileDescriptor> opened = OpenRegularFile(source);
  if (!opened) return opened.Failure();
  const Result<std::int64_t> size = FileSize(opened.Value(), source);
  if (!size) return size.Failure();
  Result<FileDescriptor> work = CreateEmptied(workFile);
  if (!work) return work.Failure();
  return PassFiles{std::move(opened).Value(), source, size.Value(),
                   LineWriter(std::move(work).Value(), WriteAction, workFile)};
}

// Ctrl-Break is looked for before every read, and the meter steps after
// each line's output, by the length of the line as read.
class MeterProgress final : public PassProgress {
 public:
  MeterProgress(TextConsole& console, ProgressMeter& meter) : console_(console), meter_(meter) {}
  void BeforeRead() override { console_.CheckInterrupt(); }
  void Read(std::size_t bytes) override { meter_.Count(bytes); }
  void LineDone() override { meter_.Step(); }

 private:
  TextConsole& console_;
  ProgressMeter& meter_;
};

// Every line of the pass's source through the rule into the working file.
Status RunRule(TextConsole& console, PassFiles& files, ProgressMeter& meter, LineStream& rule) {
  DescriptorBlocks blocks(files.Source, files.SourcePath);
  LineReader reader(blocks);
  MeterProgress progress(console, meter);
  if (Status streamed = StreamLines(reader, rule, files.Work, progress); !streamed) return streamed;
  if (Status finished = files.Work.Finish(LineWriter::Durability::Buffered); !finished) return finished;
  files.Source.Close();
  return {};
}

// The rest of the work file into the list's temporary by hand, for file
// systems the kernel cannot copy between.
Status CopyByHand(TextConsole& console, const FileDescriptor& work, const std::filesystem::path& workFile,
                  LineWriter& list) {
  DescriptorBlocks blocks(work, workFile, CopyBlockSize);
  for (;;) {
    console.CheckInterrupt();
    const Result<std::string_view> block = blocks.Next();
    if (!block) return block.Failure();
    if (block.Value().empty()) return {};
    list.Write(block.Value());
    if (Status written = list.Written(); !written) return written;
  }
}

// The working file becomes the new list: written in full beside the old
// one, which stays untouched until the caller commits the replacement.
// Every line in the working file was written by a pass with CR LF after it,
// and no line holds a CR, an LF or a Ctrl-Z (the reader ends lines and the
// list at them; the separator line leaves them out), so reading it line by
// line and writing each line with CR LF gives back its bytes unchanged: the
// copy is made whole, in blocks.
Status CopyBack(TextConsole& console, const AtomicReplace& replacement, const std::filesystem::path& workFile,
                LineWriter::Durability durability) {
  const Result<FileDescriptor> work = OpenRegularFile(workFile);
  if (!work) return work.Failure();
  Result<FileDescriptor> target = replacement.OpenForWriting();
  if (!target) return target.Failure();
  LineWriter list(std::move(target).Value(), ReplaceAction, replacement.Target());
  const Result<KernelCopyEnd> copied = CopyInKernel(work.Value(), workFile, list.File(), list.Path(), list.Action(),
                                                    [&console] { console.CheckInterrupt(); });
  if (!copied) return copied.Failure();
  if (copied.Value() == KernelCopyEnd::Unsupported) {
    if (Status byHand = CopyByHand(console, work.Value(), workFile, list); !byHand) return byHand;
  }
  return list.Finish(durability);
}

Status Fail(TextConsole& console, const MeterPlace& place, const Error& error) {
  WriteFailure(console, place, UnchangedListLine(error));
  return error;
}

// What stops the run before its first pass, if anything: the settings,
// the working file's directory and lock, the list itself.
Result<PassFiles> Start(TextConsole& console, const Result<ConfigRecord>& settings, const QuillPaths& paths,
                        const std::filesystem::path& listFile, std::optional<WorkFileLock>& lock) {
  if (!settings) return settings.Failure();
  if (paths.OwnDirectories) {
    if (const Status made = CreateParentDirectories(paths.WorkFile); !made) return made.Failure();
  }
  Result<WorkFileLock> taken = WorkFileLock::Take(console, paths.WorkFile);
  if (!taken) return taken.Failure();
  lock.emplace(std::move(taken).Value());
  return OpenPass(listFile, paths.WorkFile);
}

// The tail every pass shares: the bar to its last step, the result copied
// beside the list, and after the last pass the list replaced. A pass's
// replacement is kept to the end of the run: the pass after it reads its
// staged copy, so a failure or a signal in between leaves the old list in
// place.
Status RunPass(TextConsole& console, const ConfigRecord& config, const BarImages& images, PassFiles files,
               const PassDescription& pass, bool last, std::vector<AtomicReplace>& staged,
               const std::filesystem::path& listFile, const std::filesystem::path& workFile) {
  ProgressMeter meter(console, images, pass.Place.BarRow, files.SourceSize);
  const std::unique_ptr<LineStream> rule = pass.MakeRule(config);
  if (Status ruled = RunRule(console, files, meter, *rule); !ruled) return ruled;
  meter.Draw(BarImageCount - 1);
  Result<AtomicReplace> replacement = AtomicReplace::Begin(listFile, AtomicReplace::Existing::Required);
  if (!replacement) return replacement.Failure();
  staged.push_back(std::move(replacement).Value());
  const LineWriter::Durability durability = last ? LineWriter::Durability::Synced : LineWriter::Durability::Buffered;
  if (Status copied = CopyBack(console, staged.back(), workFile, durability); !copied) return copied;
  if (last) {
    if (Status committed = staged.back().Commit(); !committed) return committed;
  }
  meter.Draw(BarImageCount);
  EndBar(console);
  return {};
}

}  // namespace

std::string UnchangedListLine(const Error& error) { return error.Message() + Unchanged; }

Status RunConversion(TextConsole& console, const Result<ConfigRecord>& settings, bool pcbMode, const QuillPaths& paths,
                     const std::filesystem::path& listDirectory) {
  const std::optional<std::filesystem::path> listFile = FindListFile(listDirectory);
  if (!listFile) {
    ShowNotFoundScreen(console);
    return {};
  }
  const BarImages images = BuildBarImages();

  // Opened before the screen is faded; a failure here is shown once the
  // conversion screen stands, on the row "DoNe." would have had.
  std::optional<WorkFileLock> lock;
  Result<PassFiles> first = Start(console, settings, paths, *listFile, lock);
  FadeOut(console);
  SetTextMode(console);
  DrawConversionScreen(console);
  const std::span<const PassDescription* const> passes = PassesFor(pcbMode);
  if (!first) return Fail(console, passes.front()->Place, first.Failure());

  std::vector<AtomicReplace> staged;
  staged.reserve(passes.size());
  std::optional<PassFiles> files(std::move(first).Value());
  for (std::size_t index = 0; index < passes.size(); ++index) {
    const PassDescription& pass = *passes[index];
    if (index > 0) {
      DrawMeterHead(console, pass.Place);
      Result<PassFiles> opened = OpenPass(staged.back().TemporaryFile(), paths.WorkFile);
      if (!opened) return Fail(console, pass.Place, opened.Failure());
      files.emplace(std::move(opened).Value());
    }
    const bool last = index + 1 == passes.size();
    if (Status done = RunPass(console, settings.Value(), images, std::move(*files), pass, last, staged, *listFile,
                              paths.WorkFile);
        !done) {
      return Fail(console, pass.Place, done.Failure());
    }
  }
  WriteDone(console);
  return {};
}

}  // namespace quill

#include "convert/ConversionRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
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
#include "platform/FileDescriptor.h"
#include "platform/RegularFile.h"
#include "toolkit/VideoHelpers.h"

namespace quill {

namespace {

constexpr int FailureExitCode = 1;
constexpr const char* Unchanged = " - the list is unchanged.";
constexpr std::size_t CopyBlockSize = 256 * 1024;

// The failures of the passes travel as this exception to the one place
// that reports them, RunConversion.
struct FileError : Error {
  FileError(std::string action, std::filesystem::path file, int reason)
      : Error{std::move(action), std::move(file), {reason, std::generic_category()}} {}
  explicit FileError(Error error) : Error(std::move(error)) {}
};

template <typename T>
T Unwrap(Result<T> result) {
  if (!result) throw FileError(result.Failure());
  return std::move(result).Value();
}

void Unwrap(const Status& status) {
  if (!status) throw FileError(status.Failure());
}

// The list open for reading and the working file created, as a pass starts.
struct PassFiles {
  FileDescriptor List;
  std::int64_t ListSize = 0;
  LineWriter Work;
};

PassFiles OpenPass(const std::filesystem::path& listFile, const std::filesystem::path& workFile) {
  FileDescriptor list = Unwrap(OpenRegularFile(listFile));
  struct stat status {};
  if (::fstat(list.Get(), &status) != 0) throw FileError{"Cannot read", listFile, errno};
  FileDescriptor work(::open(workFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!work.IsOpen()) throw FileError{"Cannot create", workFile, errno};
  return PassFiles{std::move(list), static_cast<std::int64_t>(status.st_size), LineWriter(std::move(work))};
}

// The working file as a pass's sink: a failed write ends the pass.
class WorkFileSink final : public LineSink {
 public:
  WorkFileSink(LineWriter& out, const std::filesystem::path& outFile) : out_(out), outFile_(outFile) {}
  void Write(std::string_view bytes) override { Check(out_.WriteBytes(bytes)); }
  void EndLine() override { Check(out_.WriteBytes(DosLineEnd)); }

 private:
  void Check(bool written) const {
    if (!written) throw FileError{"Cannot write", outFile_, out_.Error()};
  }
  LineWriter& out_;
  const std::filesystem::path& outFile_;
};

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

// A pass: every line of the list through the rule into the working file.
void RunPass(TextConsole& console, PassFiles files, ProgressMeter& meter, const std::filesystem::path& listFile,
             const std::filesystem::path& workFile, LineStream& rule) {
  DescriptorBlocks blocks(files.List.Get());
  LineReader reader(blocks);
  WorkFileSink out(files.Work, workFile);
  MeterProgress progress(console, meter);
  if (const int error = StreamLines(reader, rule, out, progress); error != 0) throw FileError{"Cannot read", listFile, error};
  if (const int closeError = files.Work.Finish(LineWriter::Durability::Buffered); closeError != 0) {
    throw FileError{"Cannot write", workFile, closeError};
  }
  files.List.Close();
}

// Copies the rest of in to out in the kernel where it can (as cp and cat
// do); false when this system or file system pair cannot, so the caller
// copies by hand.
#ifndef QUILL_HAVE_COPY_FILE_RANGE
bool CopyInKernel(TextConsole&, int, LineWriter&, const std::filesystem::path&, const std::filesystem::path&) {
  return false;
}
#else
bool CopyInKernel(TextConsole& console, int in, LineWriter& out, const std::filesystem::path& inFile,
                  const std::filesystem::path& outFile) {
  for (bool first = true;; first = false) {
    console.CheckInterrupt();
    const ssize_t copied = ::copy_file_range(in, nullptr, out.Descriptor(), nullptr, CopyBlockSize * 16, 0);
    if (copied == 0) return true;
    if (copied > 0) continue;
    if (errno == EINTR) continue;
    const bool unsupported = errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP;
    if (first && unsupported) return false;
    throw FileError{errno == EIO ? "Cannot read" : "Cannot replace", errno == EIO ? inFile : outFile, errno};
  }
}
#endif

// The working file becomes the new list: written in full beside the old
// one, which stays untouched until the caller commits the replacement.
// Every line in the working file was written by a pass with CR LF after it,
// and no line holds a CR, an LF or a Ctrl-Z (the reader ends lines and the
// list at them; the separator line leaves them out), so reading it line by
// line and writing each line with CR LF gives back its bytes unchanged: the
// copy is made whole, in blocks.
void CopyBack(TextConsole& console, AtomicReplace& replacement, const std::filesystem::path& workFile,
              LineWriter::Durability durability) {
  const FileDescriptor work(::open(workFile.c_str(), O_RDONLY | O_CLOEXEC));
  if (!work.IsOpen()) throw FileError{"Cannot read", workFile, errno};
  LineWriter list(Unwrap(replacement.OpenForWriting()));
  if (!CopyInKernel(console, work.Get(), list, workFile, replacement.Target())) {
    std::vector<char> block(CopyBlockSize);
    for (;;) {
      console.CheckInterrupt();
      const ssize_t got = ::read(work.Get(), block.data(), block.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) throw FileError{"Cannot read", workFile, errno};
      if (got == 0) break;
      if (!list.WriteBytes(std::string_view(block.data(), static_cast<std::size_t>(got)))) {
        throw FileError{"Cannot replace", replacement.Target(), list.Error()};
      }
    }
  }
  if (const int error = list.Finish(durability); error != 0) throw FileError{"Cannot replace", replacement.Target(), error};
}

ModeOutcome Fail(TextConsole& console, const MeterPlace& place, const Error& error) {
  ModeOutcome outcome{FailureExitCode, error.Message() + Unchanged};
  WriteFailure(console, place, outcome.Failure);
  return outcome;
}

// What stops the run before its first pass, if anything.
std::optional<Error> CheckStart(const Result<ConfigRecord>& config, const QuillPaths& paths) {
  if (!config) return config.Failure();
  if (!paths.OwnDirectories) return std::nullopt;
  if (const Status made = CreateParentDirectories(paths.WorkFile); !made) return made.Failure();
  return std::nullopt;
}

}  // namespace

ModeOutcome RunConversion(TextConsole& console, const Result<ConfigRecord>& settings, bool PcbMode, const QuillPaths& paths) {
  const std::optional<std::filesystem::path> listFile = FindListFile({});
  if (!listFile) {
    ShowNotFoundScreen(console);
    return {};
  }
  const std::filesystem::path& workFile = paths.WorkFile;
  const BarImages images = BuildBarImages();

  // Opened before the screen is faded; a failure here is shown once the
  // conversion screen stands, on the row "DoNe." would have had.
  std::optional<WorkFileLock> lock;
  std::optional<PassFiles> first;
  std::optional<Error> failure = CheckStart(settings, paths);
  try {
    if (!failure) {
      lock.emplace(Unwrap(WorkFileLock::Take(console, workFile)));
      first.emplace(OpenPass(*listFile, workFile));
    }
  } catch (const FileError& error) {
    failure = error;
  }

  FadeOut(console);
  SetTextMode(console);
  DrawConversionScreen(console);
  if (failure) return Fail(console, SeparatorMeter, *failure);

  // With PcbMode the list is replaced once, at the very end: the colour
  // pass reads the first pass's result from its staged copy, so a failure
  // or a signal in between leaves the old list in place.
  const MeterPlace* place = &SeparatorMeter;
  const ConfigRecord& config = settings.Value();
  try {
    ProgressMeter separatorMeter(console, images, SeparatorMeter.BarRow, first->ListSize);
    SeparatorStream separator(config);
    RunPass(console, std::move(*first), separatorMeter, *listFile, workFile, separator);
    separatorMeter.Draw(BarImageCount - 1);
    AtomicReplace separated = Unwrap(AtomicReplace::Begin(*listFile, AtomicReplace::Existing::Required));
    if (!PcbMode) {
      CopyBack(console, separated, workFile, LineWriter::Durability::Synced);
      Unwrap(separated.Commit());
      separatorMeter.Draw(BarImageCount);
      EndBar(console);
      WriteDone(console);
      return {};
    }
    CopyBack(console, separated, workFile, LineWriter::Durability::Buffered);
    separatorMeter.Draw(BarImageCount);
    EndBar(console);

    place = &ColourMeter;
    DrawMeterHead(console, ColourMeter);
    PassFiles second = OpenPass(separated.TemporaryFile(), workFile);
    ProgressMeter colourMeter(console, images, ColourMeter.BarRow, second.ListSize);
    ColourStream colours(config);
    RunPass(console, std::move(second), colourMeter, separated.TemporaryFile(), workFile, colours);
    colourMeter.Draw(BarImageCount - 1);
    AtomicReplace coloured = Unwrap(AtomicReplace::Begin(*listFile, AtomicReplace::Existing::Required));
    CopyBack(console, coloured, workFile, LineWriter::Durability::Synced);
    Unwrap(coloured.Commit());
    colourMeter.Draw(BarImageCount);
    EndBar(console);
    WriteDone(console);
    return {};
  } catch (const FileError& error) {
    return Fail(console, *place, error);
  }
}

}  // namespace quill

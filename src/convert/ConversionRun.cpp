#include "convert/ConversionRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "convert/AtomicReplace.h"
#include "convert/ColourPass.h"
#include "convert/ConversionScreen.h"
#include "convert/FileDescriptor.h"
#include "convert/FileError.h"
#include "convert/LineReader.h"
#include "convert/LineWriter.h"
#include "convert/ListFile.h"
#include "convert/NotFoundScreen.h"
#include "convert/ProgressMeter.h"
#include "convert/SeparatorPass.h"
#include "convert/WorkFileLock.h"
#include "toolkit/VideoHelpers.h"

namespace quill {

namespace {

constexpr int FailureExitCode = 1;
constexpr const char* Unchanged = " - the list is unchanged.";
constexpr std::size_t CopyBlockSize = 256 * 1024;

// The list open for reading and the working file created, as a pass starts.
struct PassFiles {
  FileDescriptor List;
  std::int64_t ListSize = 0;
  LineWriter Work;
};

PassFiles OpenPass(const std::filesystem::path& listFile, const std::filesystem::path& workFile) {
  FileDescriptor list(::open(listFile.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!list.IsOpen()) throw FileError{"Cannot read", listFile, errno};
  struct stat status {};
  if (::fstat(list.Get(), &status) != 0) throw FileError{"Cannot read", listFile, errno};
  FileDescriptor work(::open(workFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!work.IsOpen()) throw FileError{"Cannot create", workFile, errno};
  return PassFiles{std::move(list), static_cast<std::int64_t>(status.st_size), LineWriter(std::move(work))};
}

// Reads every line of in, in file order, and hands it to each(line).
// Reading first and testing the end after: an empty file is one empty line.
template <typename Each>
void ForEachLine(TextConsole& console, int in, LineEnding ending, const std::filesystem::path& inFile, Each each) {
  LineReader reader(in, ending);
  std::string_view line;
  do {
    console.CheckInterrupt();
    if (!reader.ReadLine(line)) throw FileError{"Cannot read", inFile, reader.Error()};
    each(line);
  } while (!reader.AtEnd());
  if (reader.Error() != 0) throw FileError{"Cannot read", inFile, reader.Error()};
}

void Write(LineWriter& out, std::initializer_list<std::string_view> pieces, const std::filesystem::path& outFile) {
  if (!out.WriteLine(pieces)) throw FileError{"Cannot write", outFile, out.Error()};
}

// A pass: every line of the list through the rule into the working file,
// the meter stepping after each line's output. Rule is called as
// rule(CurrentLine, emit) and calls emit for each line it produces.
template <typename Rule>
void RunPass(TextConsole& console, PassFiles files, ProgressMeter& meter, const std::filesystem::path& listFile,
             const std::filesystem::path& workFile, Rule rule) {
  int error = 0;
  const LineEnding ending = DetectLineEnding(files.List.Get(), error);
  if (error != 0) throw FileError{"Cannot read", listFile, error};
  const auto emit = [&](std::initializer_list<std::string_view> pieces) { Write(files.Work, pieces, workFile); };
  ForEachLine(console, files.List.Get(), ending, listFile, [&](std::string_view CurrentLine) {
    meter.Count(CurrentLine.size());
    rule(CurrentLine, emit);
    meter.Step();
  });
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
// and no line holds a CR or a Ctrl-Z (the reader ends lines and the list at
// them; the separator line leaves them out), so reading it line by line and
// writing each line with CR LF gives back its bytes unchanged: the copy is
// made whole, in blocks.
void CopyBack(TextConsole& console, AtomicReplace& replacement, const std::filesystem::path& workFile,
              LineWriter::Durability durability) {
  const FileDescriptor work(::open(workFile.c_str(), O_RDONLY | O_CLOEXEC));
  if (!work.IsOpen()) throw FileError{"Cannot read", workFile, errno};
  LineWriter list(replacement.TakeFile());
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

int Fail(TextConsole& console, const MeterPlace& place, const FileError& error) {
  const std::string message = error.Message() + Unchanged;
  WriteFailure(console, place, message);
  if (!console.HasKeyboard()) std::fprintf(stderr, "quill: %s\n", message.c_str());
  return FailureExitCode;
}

std::optional<FileError> PrepareWorkDirectory(const QuillPaths& paths) {
  if (!paths.OwnDirectories) return std::nullopt;
  std::string reason;
  if (EnsureParentDirectory(paths.WorkFile, reason)) return std::nullopt;
  return FileError{"Cannot create the directory of", paths.WorkFile, 0, reason};
}

}  // namespace

int RunConversion(TextConsole& console, const ConfigRecord& config, bool PcbMode, const QuillPaths& paths) {
  const std::optional<std::filesystem::path> listFile = FindListFile({});
  if (!listFile) {
    ShowNotFoundScreen(console);
    return 0;
  }
  const std::filesystem::path& workFile = paths.WorkFile;
  const BarImages images = BuildBarImages();

  // Opened before the screen is faded; a failure here is shown once the
  // conversion screen stands, on the row "DoNe." would have had.
  std::optional<WorkFileLock> lock;
  std::optional<PassFiles> first;
  std::optional<FileError> failure = PrepareWorkDirectory(paths);
  try {
    if (!failure) {
      lock.emplace(console, workFile);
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
  try {
    ProgressMeter separatorMeter(console, images, SeparatorMeter.BarRow, first->ListSize);
    const std::string separatorLine = MakeSeparatorLine(config);
    SeparatorState state;
    SeparatorLines produced;
    RunPass(console, std::move(*first), separatorMeter, *listFile, workFile, [&](std::string_view line, const auto& emit) {
      SeparatorLineRule(line, state, produced);
      if (produced.WritesSeparator) emit({separatorLine});
      if (produced.WritesOutput) emit({produced.Head, produced.Mark, produced.Tail});
    });
    separatorMeter.Draw(BarImageCount - 1);
    AtomicReplace separated(*listFile);
    if (!PcbMode) {
      CopyBack(console, separated, workFile, LineWriter::Durability::Synced);
      separated.Commit();
      separatorMeter.Draw(BarImageCount);
      EndBar(console);
      WriteDone(console);
      return 0;
    }
    CopyBack(console, separated, workFile, LineWriter::Durability::Buffered);
    separatorMeter.Draw(BarImageCount);
    EndBar(console);

    place = &ColourMeter;
    DrawMeterHead(console, ColourMeter);
    PassFiles second = OpenPass(separated.TemporaryFile(), workFile);
    ProgressMeter colourMeter(console, images, ColourMeter.BarRow, second.ListSize);
    const ColourSelections selections = MakeColourSelections(config);
    RunPass(console, std::move(second), colourMeter, separated.TemporaryFile(), workFile,
            [&, buffer = std::string()](std::string_view line, const auto& emit) mutable {
              emit({ColourLineRule(line, selections, buffer)});
            });
    colourMeter.Draw(BarImageCount - 1);
    AtomicReplace coloured(*listFile);
    CopyBack(console, coloured, workFile, LineWriter::Durability::Synced);
    coloured.Commit();
    colourMeter.Draw(BarImageCount);
    EndBar(console);
    WriteDone(console);
    return 0;
  } catch (const FileError& error) {
    return Fail(console, *place, error);
  }
}

}  // namespace quill

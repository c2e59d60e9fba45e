#include "view/ViewRun.h"

#include <string>

#include "convert/BlockSource.h"
#include "convert/ColourPass.h"
#include "convert/ListFile.h"
#include "convert/NotFoundScreen.h"
#include "convert/SeparatorPass.h"
#include "platform/RegularFile.h"
#include "platform/Utf8Path.h"
#include "screen/Cp437.h"
#include "view/CanvasFeed.h"
#include "view/ConvertedBlocks.h"
#include "view/CountedBlocks.h"
#include "view/PlainPrinter.h"
#include "view/ViewerScreen.h"

namespace quill {

namespace {

constexpr int FailureExitCode = 1;

std::string Title(const std::filesystem::path& file, const ViewRequest& request) {
  std::string title = Utf8ToCp437(PathToUtf8(file));
  if (request.Preview) title += request.PcbMode ? " (preview of a pcb run)" : " (preview)";
  return title;
}

int ReadFailed(const Error& failure, std::ostream& err) {
  err << "quill: " << failure.Message() << '\n';
  return FailureExitCode;
}

// The file in blocks, converted on the way for a preview as a run would
// convert it, laid out as far as asked.
class ViewedFile {
 public:
  ViewedFile(const FileDescriptor& file, const std::filesystem::path& path, std::uint64_t size,
             const ConfigRecord& config, const ViewRequest& request)
      : blocks_(file, path),
        counted_(blocks_, size),
        separator_(config),
        colours_(config),
        separated_(counted_, separator_),
        coloured_(separated_, colours_),
        feed_(Source(request), counted_, LayoutOptions{request.PcbMode, request.RowLimit}) {}

  CanvasFeed& Feed() { return feed_; }

 private:
  BlockSource& Source(const ViewRequest& request) {
    if (!request.Preview) return counted_;
    if (!request.PcbMode) return separated_;
    return coloured_;
  }

  DescriptorBlocks blocks_;
  CountedBlocks counted_;
  SeparatorStream separator_;
  ColourStream colours_;
  ConvertedBlocks separated_;
  ConvertedBlocks coloured_;
  CanvasFeed feed_;
};

}  // namespace

int RunView(TextConsole& console, const ConfigRecord& config, const ViewRequest& request, std::ostream& out,
            std::ostream& err) {
  std::optional<std::filesystem::path> file = request.File;
  if (!file) file = FindListFile(request.ListDirectory);
  if (!file) {
    ShowNotFoundScreen(console);
    return 0;
  }
  const Result<FileDescriptor> opened = OpenRegularFile(*file);
  if (!opened) return ReadFailed(opened.Failure(), err);
  const Result<std::int64_t> size = FileSize(opened.Value(), *file);
  if (!size) return ReadFailed(size.Failure(), err);
  ViewedFile viewed(opened.Value(), *file, static_cast<std::uint64_t>(size.Value()), config, request);
  CanvasFeed& feed = viewed.Feed();

  if (console.HasKeyboard()) {
    RunViewer(console, Title(*file, request), feed);
    return feed.Failure() ? ReadFailed(*feed.Failure(), err) : 0;
  }
  // A later cursor move may change any row: the whole is laid out first.
  feed.ExtendToEnd();
  if (feed.Failure()) return ReadFailed(*feed.Failure(), err);
  const Canvas& canvas = feed.Drawing();
  if (!PrintCanvas(canvas, out, request.PrintGlyphs)) {
    err << "quill: cannot write the view of " << file->string() << '\n';
    return FailureExitCode;
  }
  if (canvas.Truncated()) err << "quill: " << file->string() << ": cut at " << canvas.RowLimit() << " rows\n";
  return 0;
}

}  // namespace quill

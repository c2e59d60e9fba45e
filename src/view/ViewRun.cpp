#include "view/ViewRun.h"

#include <string>

#include "convert/ListFile.h"
#include "convert/NotFoundScreen.h"
#include "platform/Utf8Path.h"
#include "screen/Cp437.h"
#include "view/CanvasFeed.h"
#include "view/PlainPrinter.h"
#include "view/ViewedFile.h"
#include "view/ViewerScreen.h"

namespace quill {

namespace {

constexpr int FailureExitCode = 1;

std::string_view PreviewNote(const ViewRequest& request) {
  if (!request.Preview) return {};
  return request.PcbMode ? " (preview of a pcb run)" : " (preview)";
}

int ReadFailed(const Error& failure, std::ostream& err) {
  err << "quill: " << failure.Message() << '\n';
  return FailureExitCode;
}

}  // namespace

int RunView(TextConsole& console, const ConfigRecord& config, const ViewRequest& request, std::ostream& out,
            std::ostream& err) {
  std::optional<std::filesystem::path> file = request.File;
  if (!file) file = FindListFile(request.ListDirectory);
  if (!file) {
    ShowNotFoundScreen(console);
    return 0;
  }
  const Result<std::unique_ptr<ViewedFile>> viewed = ViewedFile::Open(*file, config, request);
  if (!viewed) return ReadFailed(viewed.Failure(), err);
  CanvasFeed& feed = viewed.Value()->Feed();

  if (console.HasKeyboard()) {
    RunViewer(console, Utf8ToCp437(PathToUtf8(*file)), feed, PreviewNote(request));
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

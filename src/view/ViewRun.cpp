#include "view/ViewRun.h"

#include <string>

#include "convert/NotFoundScreen.h"
#include "convert/engine/ListFile.h"
#include "platform/ShownName.h"
#include "platform/Utf8Path.h"
#include "screen/Cp437.h"
#include "view/CanvasFeed.h"
#include "view/HtmlPage.h"
#include "view/PlainPrinter.h"
#include "view/PngPicture.h"
#include "view/ViewedFile.h"
#include "view/ViewerScreen.h"

namespace quill {

namespace {

constexpr int FailureExitCode = 1;
constexpr int UsageExitCode = 2;

std::string_view PreviewNote(const ViewRequest& request) {
  if (!request.Preview) return {};
  return request.PcbMode ? " (preview of a pcb run)" : " (preview)";
}

std::string Utf8Title(const std::filesystem::path& file, const ViewRequest& request) {
  return PathToUtf8(file) + std::string(PreviewNote(request));
}

int ReadFailed(const Error& failure, std::ostream& err) {
  err << "quill: " << failure.Message() << '\n';
  return FailureExitCode;
}

int WritePicture(const Canvas& canvas, const std::filesystem::path& pngFile, std::ostream& err) {
  const PngPicture picture = DrawPngPicture(canvas);
  if (!picture.Problem.empty()) {
    err << "quill: no picture for " << ShownPath(pngFile) << ": " << picture.Problem << '\n';
    return FailureExitCode;
  }
  if (const Status saved = SavePngPicture(picture.Bytes, pngFile); !saved) {
    err << "quill: " << saved.Failure().Message() << '\n';
    return FailureExitCode;
  }
  return 0;
}

}  // namespace

int RunView(TextConsole& console, const ConfigRecord& config, const ViewRequest& request, std::ostream& out,
            std::ostream& err) {
  if (request.PngFile && !PngPicturesBuiltIn()) {
    err << "quill: --png is not available: it needs libansilove (the libansilove1 package) and a quill built with it\n";
    return UsageExitCode;
  }
  std::optional<std::filesystem::path> file = request.File;
  if (!file) file = FindListFile(request.ListDirectory);
  if (!file && (request.Html || request.PngFile)) {
    // Not the screen a terminal shows: a page or a picture of it would
    // stand in for the list.
    err << "quill: no FILES.BBS in " << ShownPath(request.ListDirectory.empty() ? "." : request.ListDirectory) << '\n';
    return FailureExitCode;
  }
  if (!file) {
    ShowNotFoundScreen(console);
    return 0;
  }
  const Result<std::unique_ptr<ViewedFile>> viewed = ViewedFile::Open(*file, config, request);
  if (!viewed) return ReadFailed(viewed.Failure(), err);
  CanvasFeed& feed = viewed.Value()->Feed();

  if (request.Html || request.PngFile) {
    // The whole of it, up to the cap, before anything is written.
    feed.ExtendToEnd();
    if (feed.Failure()) return ReadFailed(*feed.Failure(), err);
    const Canvas& canvas = feed.Drawing();
    if (canvas.Truncated()) err << "quill: " << ShownPath(*file) << ": cut at " << canvas.RowLimit() << " rows\n";
    if (request.PngFile) {
      if (const int written = WritePicture(canvas, *request.PngFile, err); written != 0) return written;
    }
    if (!request.Html || WriteHtmlPage(canvas, Utf8Title(*file, request), out)) return 0;
    err << "quill: cannot write the page of " << ShownPath(*file) << '\n';
    return FailureExitCode;
  }
  if (console.HasKeyboard()) {
    RunViewer(console, Utf8ToCp437(PathToUtf8(*file)), feed, PreviewNote(request));
    return feed.Failure() ? ReadFailed(*feed.Failure(), err) : 0;
  }
  // A later cursor move may change any row: the whole is laid out first.
  feed.ExtendToEnd();
  if (feed.Failure()) return ReadFailed(*feed.Failure(), err);
  const Canvas& canvas = feed.Drawing();
  if (!PrintCanvas(canvas, out, request.PrintGlyphs)) {
    err << "quill: cannot write the view of " << ShownPath(*file) << '\n';
    return FailureExitCode;
  }
  if (canvas.Truncated()) err << "quill: " << ShownPath(*file) << ": cut at " << canvas.RowLimit() << " rows\n";
  return 0;
}

}  // namespace quill

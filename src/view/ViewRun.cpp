/*
 * Runs the view from request to exit code. It settles which file is meant, opens it as a
 * ViewedFile and sends its canvas one of three ways: to a picture or an HTML page, to the
 * interactive viewer when there is a keyboard, or to out as plain text. The viewer gets the feed
 * itself, while the other ways extend it to the end first and check it for a failure before they
 * write.
 */
#include "view/ViewRun.h"

#include <string>

#include "convert/NotFoundScreen.h"
#include "convert/engine/ListFile.h"
#include "platform/Directories.h"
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

ModeOutcome ReadFailed(const Error& failure) { return FailedOutcome(FailureExitCode, failure.Message()); }

// Needs a canvas that is already laid out to the end or the limit; an unset notice is passed over.
void SayIfCut(const Canvas& canvas, const std::filesystem::path& file, const ModeNotice& notice) {
  if (canvas.Truncated() && notice) {
    notice(ShownPath(file) + ": cut at " + std::to_string(canvas.RowLimit()) + " rows");
  }
}

// An outcome with exit code 0 means the picture was made and saved; RunView goes by that code.
ModeOutcome WritePicture(const Canvas& canvas, const std::filesystem::path& pngFile) {
  const PngPicture picture = DrawPngPicture(canvas);
  if (!picture.Problem.empty()) {
    return FailedOutcome(FailureExitCode, "no picture for " + ShownPath(pngFile) + ": " + picture.Problem);
  }
  if (const Status saved = SavePngPicture(picture.Bytes, pngFile); !saved) {
    return FailedOutcome(FailureExitCode, saved.Failure().Message());
  }
  return {};
}

}  // namespace

ModeOutcome RunView(TextConsole& console, const ConfigRecord& config, const ViewRequest& request, OutputWriter& out,
                    const ModeNotice& notice) {
  // Refused before any file is looked for or opened.
  if (request.PngFile && !PngPicturesBuiltIn()) {
    return FailedOutcome(UsageExitCode, std::string(PngUnavailableLine));
  }
  // Only the setup and the conversion need the whole 80x25 screen.
  console.Output().SetFewestRows(ViewerFewestRows);
  std::optional<std::filesystem::path> file = request.File;
  std::filesystem::path directory = request.ListDirectory;
  // A directory stands for its list, as an area does for a conversion.
  if (file && IsDirectory(*file)) {
    directory = *file;
    file.reset();
  }
  // Reached with no file named or with a directory in its place; a named file skips the search.
  if (!file) file = FindListFile(directory);
  if (!file && (request.Html || request.PngFile)) {
    // Not the screen a terminal shows: a page or a picture of it would
    // stand in for the list.
    return FailedOutcome(FailureExitCode, "no FILES.BBS in " + ShownPath(directory.empty() ? "." : directory));
  }
  // A missing list is no failure here: the screen is shown and the exit code stays 0.
  if (!file) {
    ShowNotFoundScreen(console);
    return {};
  }
  // The feed and its canvas belong to this object, so it has to live until the output is done.
  const Result<std::unique_ptr<ViewedFile>> viewed = ViewedFile::Open(*file, config, request);
  if (!viewed) return ReadFailed(viewed.Failure());
  CanvasFeed& feed = viewed.Value()->Feed();

  if (request.Html || request.PngFile) {
    // The whole of it, up to the cap, before anything is written.
    feed.ExtendToEnd();
    if (feed.Failure()) return ReadFailed(*feed.Failure());
    const Canvas& canvas = feed.Drawing();
    SayIfCut(canvas, *file, notice);
    // Both outputs may be asked for. The picture comes first, and if it fails the page is not
    // written.
    if (request.PngFile) {
      if (ModeOutcome written = WritePicture(canvas, *request.PngFile); written.ExitCode != 0) return written;
    }
    if (!request.Html || WriteHtmlPage(canvas, Utf8Title(*file, request), out)) return {};
    return FailedOutcome(FailureExitCode, "cannot write the page of " + ShownPath(*file));
  }
  if (console.HasKeyboard()) {
    RunViewer(console, Utf8ToCp437(PathToUtf8(*file)), feed, PreviewNote(request));
    // The feed can fail while the viewer is running, so this is asked only after it returns.
    return feed.Failure() ? ReadFailed(*feed.Failure()) : ModeOutcome{};
  }
  // A later cursor move may change any row: the whole is laid out first.
  feed.ExtendToEnd();
  if (feed.Failure()) return ReadFailed(*feed.Failure());
  const Canvas& canvas = feed.Drawing();
  if (!PrintCanvas(canvas, out, request.PrintGlyphs)) {
    return FailedOutcome(FailureExitCode, "cannot write the view of " + ShownPath(*file));
  }
  // Comes after the text here, and not at all when printing failed.
  SayIfCut(canvas, *file, notice);
  return {};
}

}  // namespace quill

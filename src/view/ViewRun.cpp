#include "view/ViewRun.h"

#include <string>

#include "convert/InMemoryConversion.h"
#include "convert/ListFile.h"
#include "convert/NotFoundScreen.h"
#include "platform/RegularFile.h"
#include "platform/ShownName.h"
#include "platform/Utf8Path.h"
#include "screen/Cp437.h"
#include "view/CanvasLayout.h"
#include "view/HtmlPage.h"
#include "view/PlainPrinter.h"
#include "view/PngPicture.h"
#include "view/ViewerScreen.h"

namespace quill {

namespace {

constexpr int FailureExitCode = 1;
constexpr int UsageExitCode = 2;

std::string Utf8Title(const std::filesystem::path& file, const ViewRequest& request) {
  std::string title = PathToUtf8(file);
  if (request.Preview) title += request.PcbMode ? " (preview of a pcb run)" : " (preview)";
  return title;
}

std::string Title(const std::filesystem::path& file, const ViewRequest& request) {
  return Utf8ToCp437(Utf8Title(file, request));
}

int WritePicture(const Canvas& canvas, const std::filesystem::path& pngFile, std::ostream& err) {
  const PngPicture picture = DrawPngPicture(canvas);
  if (!picture.Problem.empty()) {
    err << "quill: no picture for " << pngFile.string() << ": " << picture.Problem << '\n';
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
    err << "quill: --png is not built into this quill (it needs libansilove)\n";
    return UsageExitCode;
  }
  std::optional<std::filesystem::path> file = request.File;
  if (!file) file = FindListFile(request.ListDirectory);
  if (!file && (request.Html || request.PngFile)) {
    // Not the screen a terminal shows: a page or a picture of it would
    // stand in for the list.
    err << "quill: no FILES.BBS in " << (request.ListDirectory.empty() ? "." : request.ListDirectory.string()) << '\n';
    return FailureExitCode;
  }
  if (!file) {
    ShowNotFoundScreen(console);
    return 0;
  }
  Result<std::string> bytes = ReadWholeFile(*file);
  if (!bytes) {
    err << "quill: " << bytes.Failure().Message() << '\n';
    return FailureExitCode;
  }
  if (request.Preview) bytes = ConvertListInMemory(bytes.Value(), config, request.PcbMode);
  const Canvas canvas = LayOutCanvas(bytes.Value(), LayoutOptions{request.PcbMode});
  bytes = std::string();

  if (request.Html || request.PngFile) {
    if (canvas.Truncated()) err << "quill: " << file->string() << ": cut at " << canvas.RowLimit() << " rows\n";
    if (request.PngFile) {
      if (const int written = WritePicture(canvas, *request.PngFile, err); written != 0) return written;
    }
    if (!request.Html || WriteHtmlPage(canvas, Utf8Title(*file, request), out)) return 0;
    err << "quill: cannot write the page of " << file->string() << '\n';
    return FailureExitCode;
  }
  if (console.HasKeyboard()) {
    RunViewer(console, Title(*file, request), canvas);
    return 0;
  }
  if (!PrintCanvas(canvas, out, request.PrintGlyphs)) {
    err << "quill: cannot write the view of " << ShownPath(*file) << '\n';
    return FailureExitCode;
  }
  if (canvas.Truncated()) err << "quill: " << ShownPath(*file) << ": cut at " << canvas.RowLimit() << " rows\n";
  return 0;
}

}  // namespace quill

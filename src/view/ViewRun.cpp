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

}  // namespace

int RunView(TextConsole& console, const ConfigRecord& config, const ViewRequest& request, std::ostream& out,
            std::ostream& err) {
  std::optional<std::filesystem::path> file = request.File;
  if (!file) file = FindListFile(request.ListDirectory);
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

#include "view/ViewRun.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>

#include "console/Cp437.h"
#include "convert/FileError.h"
#include "convert/InMemoryConversion.h"
#include "convert/ListFile.h"
#include "convert/NotFoundScreen.h"
#include "view/CanvasLayout.h"
#include "view/PlainPrinter.h"
#include "view/ViewerScreen.h"

namespace quill {

namespace {

constexpr int FailureExitCode = 1;

std::optional<std::string> ReadWhole(const std::filesystem::path& file, FileError& error) {
  if (std::error_code ignored; std::filesystem::is_directory(file, ignored)) {
    error = FileError{"Cannot read", file, EISDIR};
    return std::nullopt;
  }
  errno = 0;
  try {
    std::ifstream in(file, std::ios::binary);
    if (in) {
      std::string bytes(std::istreambuf_iterator<char>(in), {});
      if (!in.bad()) return bytes;
    }
  } catch (const std::ios_base::failure&) {
    // errno still says why
  }
  error = FileError{"Cannot read", file, errno != 0 ? errno : EIO};
  return std::nullopt;
}

std::string Title(const std::filesystem::path& file, const ViewRequest& request) {
  std::string title = Utf8ToCp437(file.string());
  if (request.Preview) title += request.PcbMode ? " (preview of a pcb run)" : " (preview)";
  return title;
}

}  // namespace

int RunView(TextConsole& console, const ConfigRecord& config, const ViewRequest& request, std::ostream& out,
            std::ostream& err) {
  std::optional<std::filesystem::path> file = request.File;
  if (!file) file = FindListFile({});
  if (!file) {
    ShowNotFoundScreen(console);
    return 0;
  }
  FileError error;
  std::optional<std::string> bytes = ReadWhole(*file, error);
  if (!bytes) {
    err << "quill: " << error.Message() << '\n';
    return FailureExitCode;
  }
  if (request.Preview) bytes = ConvertListInMemory(*bytes, config, request.PcbMode);
  const Canvas canvas = LayOutCanvas(*bytes, LayoutOptions{request.PcbMode});
  bytes.reset();

  if (console.HasKeyboard()) {
    RunViewer(console, Title(*file, request), canvas);
    return 0;
  }
  if (!PrintCanvas(canvas, out)) {
    err << "quill: cannot write the view of " << file->string() << '\n';
    return FailureExitCode;
  }
  if (canvas.Truncated()) err << "quill: " << file->string() << ": cut at " << canvas.RowLimit() << " rows\n";
  return 0;
}

}  // namespace quill

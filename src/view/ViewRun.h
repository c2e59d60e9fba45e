#pragma once
// `quill view`: a list (or a screen) read in blocks, converted on the way
// when a preview is asked for, laid out as far as the viewer needs, or
// whole (up to the row limit) and printed as text where there is no
// terminal to show it on.

#include <filesystem>
#include <optional>

#include "config/ConfigRecord.h"
#include "convert/engine/RuleSet.h"
#include "platform/OutputWriter.h"
#include "screen/TextConsole.h"
#include "terminal/GlyphEncoding.h"
#include "toolkit/ModeOutcome.h"
#include "view/Canvas.h"

namespace quill {

struct ViewRequest {
  // PCBoard codes as colours (Pass MarkAndColours), and for a preview the
  // rules of the run it shows, with the layout that tells entry heads.
  RuleSet Rules{};
  bool Preview = false;                               // what a conversion would make of it, in memory
  std::optional<std::filesystem::path> File;          // the FILES.BBS of ListDirectory, in any case, when not given
  std::filesystem::path ListDirectory;                // empty: the current directory, the name then bare
  GlyphEncoding PrintGlyphs = GlyphEncoding::Utf8();  // for the text printed without a terminal
  bool Html = false;                                  // an HTML page on out instead of the viewer
  std::optional<std::filesystem::path> PngFile{};     // a PNG picture written there instead of the viewer
  int RowLimit = Canvas::DefaultRowLimit;             // the canvas is cut there
};

// The exit code: 0 when the file was shown (or the not-found screen for a
// missing FILES.BBS), 1 when the file named could not be read or the
// output could not take the text (or the picture could not be made), 2 for
// a picture from a build without them; with the line that says why. A list
// cut at the row limit is said through notice as soon as it is known, before
// the page or the picture that follows.
ModeOutcome RunView(TextConsole& console, const ConfigRecord& config, const ViewRequest& request, OutputWriter& out,
                    const ModeNotice& notice);

}  // namespace quill

#pragma once
// `quill site OUT`: the board's file areas as a static web site in OUT,
// one page per area's list, an index with a search over all of them, and
// the VGA font where the system has it. The lists are read, never written.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "convert/engine/EntryLayout.h"
#include "convert/engine/SeparatorPass.h"
#include "view/Canvas.h"

namespace quill {

struct SiteArea {
  std::filesystem::path Named;                // as given; empty: the current directory
  std::optional<std::filesystem::path> List;  // nothing: a folder with no list
  std::string Title;                          // UTF-8; empty: the area's own name
};

// Where the VGA 8x16 font and its licence are taken from.
struct SiteFont {
  std::filesystem::path File;
  std::filesystem::path Licence;
};

// Debian's fonts-pc.
SiteFont SystemFont();

struct SiteRequest {
  std::filesystem::path Out;
  std::string BoardTitle = "File areas";      // UTF-8
  bool PcbMode = false;                       // "@X" codes shown as colours
  LayoutChoice Entries = LayoutChoice::Auto;  // auto: each list's own, as a conversion chooses it
  int Jobs = 1;                               // lists read at once
  SiteFont Font = SystemFont();
  int RowLimit = Canvas::DefaultRowLimit;
};

struct SiteReport {
  int ExitCode = 0;                   // 1 when a list could not be read, 2 when OUT was refused
  std::vector<std::string> Warnings;  // and failures, for standard error, in the order named
  std::string Summary;                // what was written, for standard output
};

// The area's name as the page's title and file name have it by default:
// its folder's name, or its list file's where a file was named.
std::string AreaName(const SiteArea& area);

SiteReport RunSite(const SiteRequest& request, const std::vector<SiteArea>& areas);

}  // namespace quill

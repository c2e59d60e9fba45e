#pragma once
// The file areas one run converts, as the command line (and --areas) name
// them: a directory, whose list is found by name, or a list file of any
// name (a PCBoard board's DIR10, a files.txt). All are checked before any
// is touched, so a typo or a ZIP named by `quill pcb *` stops the run
// instead of rewriting something.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CodePagePath.h"

namespace quill {

struct Area {
  std::filesystem::path Named;                // as given; empty: the current directory
  std::optional<std::filesystem::path> List;  // nothing: a directory that holds no list
  // No list, but its name is there as a directory, a FIFO or a device: the
  // area failed, and its run says so.
  std::optional<std::filesystem::path> NotRegular{};
};

struct AreaCheck {
  std::vector<Area> Areas;  // in the order named, each list once
  std::string Refusal;      // set: nothing may run (exit code 2); says which and why
};

// No names: the current directory alone. A name that leads to a list named
// before (a directory and its list, a link) is left out.
AreaCheck CheckAreas(const std::vector<std::filesystem::path>& named);

// The area of a directory: its list, or what stands under the list's name.
Area AreaInDirectory(const std::filesystem::path& directory);

// An areas-file line: the path, then optionally a TAB and the area's title
// ("/bbs/files/games<TAB>Games and Demos"), so one file serves the nightly
// conversion and the site. Blanks around either part are dropped; Title is
// empty where the line gives none.
struct AreaLineParts {
  std::string_view Path;
  std::string_view Title;
};
AreaLineParts SplitAreaTitle(std::string_view line);

struct TitledAreaLine {
  std::filesystem::path Path;
  std::string Title;  // UTF-8 where the line could be read as such; empty: none given
};

// The areas of an areas file: one a line (LF or CR LF), the blanks at its
// two ends dropped, blank lines and lines that start with "#" skipped.
// The bytes are decoded first (DecodedAreasText); a line that is not
// UTF-8 then is read as the system reads such names from where it came.
std::vector<TitledAreaLine> ReadTitledAreaLines(std::string_view bytes, NameBytesFrom from);
// The same, for a conversion, which has no use for the titles.
std::vector<std::filesystem::path> ReadAreaLines(std::string_view bytes, NameBytesFrom from);

// How much of a named list file is looked at for a NUL byte: text lists
// have none, archives and pictures soon do.
inline constexpr std::size_t TextCheckLength = 64 * 1024;

}  // namespace quill

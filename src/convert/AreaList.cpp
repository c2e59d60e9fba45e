#include "convert/AreaList.h"

#include <algorithm>
#include <system_error>

#include "convert/engine/ListFile.h"
#include "platform/FileIdentity.h"
#include "platform/RegularFile.h"
#include "platform/ShownName.h"
#include "platform/Utf8Path.h"

namespace quill {

namespace {

std::string Shown(const std::filesystem::path& path) { return ShownPath(path.empty() ? "." : path); }

// A named file is a list only if its first bytes hold no NUL; one that
// cannot be read is left to its own run, which says why.
std::string TextProblem(const std::filesystem::path& file) {
  const Result<FileDescriptor> opened = OpenRegularFile(file);
  if (!opened) return {};
  const Result<std::string> start = ReadUpTo(opened.Value(), file, TextCheckLength);
  if (!start || start.Value().find('\0') == std::string::npos) return {};
  return "not a text list: " + Shown(file) + " (it holds a NUL byte in its first 64 KB)";
}

// The list of one named area, or why the run may not start.
std::string FindAreaList(Area& area) {
  std::error_code error;
  const std::filesystem::path look = area.Named.empty() ? std::filesystem::path(".") : area.Named;
  const std::filesystem::file_status status = std::filesystem::status(look, error);
  if (status.type() == std::filesystem::file_type::directory) {
    area.List = FindListFile(area.Named);
    return {};
  }
  if (status.type() == std::filesystem::file_type::regular) {
    area.List = StoredSpelling(area.Named);
    return TextProblem(area.Named);
  }
  if (status.type() == std::filesystem::file_type::not_found || error) return "no such area: " + Shown(area.Named);
  return "not a directory or a list file: " + Shown(area.Named);
}

// The same file reached by another name.
bool NamedBefore(const std::vector<FileIdentity>& seen, const std::optional<FileIdentity>& identity) {
  return identity && std::find(seen.begin(), seen.end(), *identity) != seen.end();
}

std::optional<FileIdentity> IdentityOfList(const std::filesystem::path& list) {
  const Result<FileDescriptor> opened = OpenRegularFile(list);
  if (!opened) return std::nullopt;
  const Result<FileIdentity> identity = IdentityOf(opened.Value(), list);
  if (!identity) return std::nullopt;
  return identity.Value();
}

}  // namespace

AreaCheck CheckAreas(const std::vector<std::filesystem::path>& named) {
  AreaCheck check;
  std::vector<FileIdentity> seen;
  const std::vector<std::filesystem::path> here{std::filesystem::path()};
  for (const std::filesystem::path& name : named.empty() ? here : named) {
    Area area{name, std::nullopt};
    check.Refusal = FindAreaList(area);
    if (!check.Refusal.empty()) return check;
    const std::optional<FileIdentity> identity = area.List ? IdentityOfList(*area.List) : std::nullopt;
    if (NamedBefore(seen, identity)) continue;
    if (identity) seen.push_back(*identity);
    check.Areas.push_back(std::move(area));
  }
  return check;
}

AreaLineParts SplitAreaTitle(std::string_view line) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return {line, {}};
  std::string_view path = line.substr(0, tab);
  std::string_view title = line.substr(tab + 1);
  // The blanks that line the two parts up are no part of either.
  path = path.substr(0, path.find_last_not_of(" \t") + 1);
  title.remove_prefix(std::min(title.find_first_not_of(" \t"), title.size()));
  title = title.substr(0, title.find_last_not_of(" \t") + 1);
  return {path, title};
}

std::vector<TitledAreaLine> ReadTitledAreaLines(std::string_view text) {
  std::vector<TitledAreaLine> areas;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    const bool blank = line.find_first_not_of(" \t") == std::string_view::npos;
    if (blank || line.starts_with('#')) continue;
    const AreaLineParts parts = SplitAreaTitle(line);
    // A title with no path before it names no area (not the current directory).
    if (parts.Path.empty()) continue;
    areas.push_back({PathFromUtf8(std::string(parts.Path)), std::string(parts.Title)});
  }
  return areas;
}

std::vector<std::filesystem::path> ReadAreaLines(std::string_view text) {
  std::vector<std::filesystem::path> paths;
  for (TitledAreaLine& area : ReadTitledAreaLines(text)) paths.push_back(std::move(area.Path));
  return paths;
}

}  // namespace quill

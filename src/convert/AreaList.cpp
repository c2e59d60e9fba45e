#include "convert/AreaList.h"

#include <algorithm>

#include "convert/engine/ListFile.h"
#include "platform/FileIdentity.h"
#include "platform/FilePlace.h"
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

// The list of one named area, or why the run may not start. An area whose
// path goes through a link that may not be followed (or is a foreign hard
// link) is left to its own run, which refuses it and names the link, so
// one planted link does not stop every other area.
std::string FindAreaList(Area& area) {
  const std::filesystem::path look = area.Named.empty() ? std::filesystem::path(".") : area.Named;
  const Result<FileKind> kind = KindOf(look);
  if (!kind) {
    if (IsRefusal(kind.Failure().Code)) {
      area.List = area.Named;
      return {};
    }
    return "no such area: " + Shown(area.Named);
  }
  if (kind.Value() == FileKind::Directory) {
    area.List = FindListFile(area.Named);
    return {};
  }
  if (kind.Value() == FileKind::Regular) {
    area.List = StoredSpelling(area.Named);
    return TextProblem(area.Named);
  }
  if (kind.Value() == FileKind::Missing) return "no such area: " + Shown(area.Named);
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

std::vector<std::filesystem::path> ReadAreaLines(std::string_view text) {
  std::vector<std::filesystem::path> paths;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    const bool blank = line.find_first_not_of(" \t") == std::string_view::npos;
    if (blank || line.starts_with('#')) continue;
    paths.push_back(PathFromUtf8(std::string(line)));
  }
  return paths;
}

}  // namespace quill

#include "convert/AreaList.h"

#include <algorithm>
#include <cstdint>

#include "convert/AreasFileText.h"
#include "convert/engine/ListFile.h"
#include "platform/FileIdentity.h"
#include "platform/FilePlace.h"
#include "platform/RegularFile.h"
#include "platform/ShownName.h"
#include "platform/Utf8Path.h"
#include "screen/ControlBytes.h"
#include "text/Utf8.h"

namespace quill {

namespace {

// A name that stops the run, as the message shows it: as names are shown,
// and besides that with the bytes escaped that a terminal shows as a guess
// (bytes that are no UTF-8, from a file in another code page).
std::string Shown(const std::filesystem::path& path) { return ShownUtf8Name(PathToUtf8(path.empty() ? "." : path)); }

// The length of the SAUCE record that ends bytes, with the Ctrl-Z and the
// comment block before it; 0 where bytes do not end in one.
std::size_t SauceTailLength(std::string_view bytes) {
  constexpr std::size_t RecordLength = 128;
  constexpr std::size_t CommentCountAt = 104;
  constexpr std::size_t CommentLineLength = 64;
  constexpr std::string_view RecordId = "SAUCE00";
  constexpr std::string_view CommentId = "COMNT";
  if (bytes.size() <= RecordLength) return 0;
  std::size_t start = bytes.size() - RecordLength;
  if (bytes.substr(start, RecordId.size()) != RecordId) return 0;
  const std::size_t comments = static_cast<std::uint8_t>(bytes[start + CommentCountAt]);
  const std::size_t block = CommentId.size() + comments * CommentLineLength;
  if (comments > 0 && start >= block && bytes.substr(start - block, CommentId.size()) == CommentId) start -= block;
  if (start == 0 || static_cast<std::uint8_t>(bytes[start - 1]) != ControlByte::EndOfFile) return 0;
  return bytes.size() - start + 1;
}

// The most a SAUCE tail can take: the Ctrl-Z, 255 comment lines, the record.
constexpr std::size_t LongestSauceTail = 1 + 5 + 255 * 64 + 128;

// A text list holds no NUL in its first bytes, but for a SAUCE record at
// its end, which is read along whenever the file ends soon enough for it
// to reach into them.
bool LooksLikeText(const FileDescriptor& file, const std::filesystem::path& path) {
  const Result<std::string> start = ReadUpTo(file, path, TextCheckLength + LongestSauceTail);
  if (!start) return true;
  const std::string_view bytes = start.Value();
  const std::size_t text = std::min(TextCheckLength, bytes.size() - SauceTailLength(bytes));
  return bytes.substr(0, text).find('\0') == std::string_view::npos;
}

// What the check needs of a list, from one open: which file it is and, for
// a list named by its path, whether it is text. A list that cannot be read
// is left to its own run, which says why.
struct ListLook {
  std::optional<FileIdentity> Identity;
  bool Text = true;
};

ListLook LookAt(const std::filesystem::path& list, bool namedByPath) {
  const Result<FileDescriptor> opened = OpenRegularFile(list);
  if (!opened) return {};
  ListLook look;
  const Result<FileIdentity> identity = IdentityOf(opened.Value(), list);
  if (identity) look.Identity = identity.Value();
  if (namedByPath) look.Text = LooksLikeText(opened.Value(), list);
  return look;
}

bool HoldsNul(const std::filesystem::path& path) {
  return path.native().find(std::filesystem::path::value_type{}) != std::filesystem::path::string_type::npos;
}

// The list of one named area, or why the run may not start. An area whose
// path goes through a link that may not be followed (or is a foreign hard
// link) is left to its own run, which refuses it and names the link, so
// one planted link does not stop every other area.
std::string FindAreaList(Area& area, bool& namedByPath) {
  // The system would read the name only up to the NUL.
  if (HoldsNul(area.Named)) return "no such area: " + Shown(area.Named);
  const Result<FileKind> kind = KindOf(area.Named.empty() ? std::filesystem::path(".") : area.Named);
  if (!kind) {
    if (!IsRefusal(kind.Failure().Code)) return "no such area: " + Shown(area.Named);
    area.List = area.Named;
    return {};
  }
  switch (kind.Value()) {
    case FileKind::Directory:
      area = AreaInDirectory(area.Named);
      return {};
    case FileKind::Regular:
      area.List = StoredSpelling(area.Named);
      namedByPath = true;
      return {};
    case FileKind::Missing:
      return "no such area: " + Shown(area.Named);
    case FileKind::Other:
      break;
  }
  return "not a directory or a list file: " + Shown(area.Named);
}

// The same file reached by another name.
bool NamedBefore(const std::vector<FileIdentity>& seen, const std::optional<FileIdentity>& identity) {
  return identity && std::find(seen.begin(), seen.end(), *identity) != seen.end();
}

// One line's path: its bytes, as UTF-8 where they are that.
std::filesystem::path LinePath(std::string_view line, NameBytesFrom from) {
  return IsValidUtf8(line) ? PathFromUtf8(line) : PathFromCodePage(line, from);
}

// A title in the bytes its path is in: read as the system reads such names.
std::string LineTitle(std::string_view title, NameBytesFrom from) {
  return IsValidUtf8(title) ? std::string(title) : PathToUtf8(PathFromCodePage(title, from));
}

std::string_view WithoutBlanksAround(std::string_view line) {
  constexpr std::string_view Blanks = " \t";
  const std::size_t first = line.find_first_not_of(Blanks);
  if (first == std::string_view::npos) return {};
  return line.substr(first, line.find_last_not_of(Blanks) - first + 1);
}

}  // namespace

Area AreaInDirectory(const std::filesystem::path& directory) {
  ListLookup lookup = LookUpListFile(directory);
  return Area{directory, std::move(lookup.List), std::move(lookup.NotRegular)};
}

AreaCheck CheckAreas(const std::vector<std::filesystem::path>& named) {
  AreaCheck check;
  std::vector<FileIdentity> seen;
  const std::vector<std::filesystem::path> here{std::filesystem::path()};
  for (const std::filesystem::path& name : named.empty() ? here : named) {
    Area area{name, std::nullopt};
    bool namedByPath = false;
    check.Refusal = FindAreaList(area, namedByPath);
    if (!check.Refusal.empty()) return check;
    const ListLook look = area.List ? LookAt(*area.List, namedByPath) : ListLook{};
    if (!look.Text) {
      check.Refusal = "not a text list: " + Shown(area.Named) + " (it holds a NUL byte in its first 64 KB)";
      return check;
    }
    if (NamedBefore(seen, look.Identity)) continue;
    if (look.Identity) seen.push_back(*look.Identity);
    check.Areas.push_back(std::move(area));
  }
  return check;
}

AreaLineParts SplitAreaTitle(std::string_view line) {
  const std::size_t tab = line.find('\t');
  if (tab == std::string_view::npos) return {line, {}};
  // The blanks that line the two parts up are no part of either.
  return {WithoutBlanksAround(line.substr(0, tab)), WithoutBlanksAround(line.substr(tab + 1))};
}

std::vector<TitledAreaLine> ReadTitledAreaLines(std::string_view bytes, NameBytesFrom from) {
  const std::string decoded = DecodedAreasText(bytes);
  std::string_view text = decoded;
  std::vector<TitledAreaLine> areas;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = WithoutBlanksAround(line);
    if (line.empty() || line.starts_with('#')) continue;
    // The line starts with no blank, so there is a path before any title.
    const AreaLineParts parts = SplitAreaTitle(line);
    areas.push_back({LinePath(parts.Path, from), LineTitle(parts.Title, from)});
  }
  return areas;
}

std::vector<std::filesystem::path> ReadAreaLines(std::string_view bytes, NameBytesFrom from) {
  std::vector<std::filesystem::path> paths;
  for (TitledAreaLine& area : ReadTitledAreaLines(bytes, from)) paths.push_back(std::move(area.Path));
  return paths;
}

}  // namespace quill

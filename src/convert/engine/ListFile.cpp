#include "convert/engine/ListFile.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FilePlace.h"
#include "platform/RegularFile.h"
#include "platform/Utf8Path.h"

namespace quill {

namespace {
constexpr std::string_view UpperName = "FILES.BBS";
constexpr std::string_view LowerName = "files.bbs";

bool IsListName(std::string_view name) {
  return name.size() == LowerName.size() && std::equal(name.begin(), name.end(), LowerName.begin(), [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
         });
}

std::vector<std::string> OtherSpellings(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  const Result<FilePlace> place = FilePlace::Find(directory, ErrorAction::Read);
  if (!place) return names;
  const Result<std::vector<std::filesystem::path>> entries = NamesIn(place.Value());
  if (!entries) return names;
  for (const std::filesystem::path& entry : entries.Value()) {
    std::string name = PathToUtf8(entry);
    if (name != UpperName && name != LowerName && IsListName(name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Takes name as the list when it is one (or a name the walk refuses, a
// planted link, which the run then refuses in so many words), or else as
// the first name of a list that is there as something else.
bool Consider(const std::filesystem::path& name, ListLookup& lookup) {
  const Result<FileKind> kind = KindOf(name);
  if (kind ? kind.Value() == FileKind::Regular : IsRefusal(kind.Failure().Code)) {
    lookup = ListLookup{StoredSpelling(name), std::nullopt};
    return true;
  }
  if (kind && kind.Value() != FileKind::Missing && !lookup.NotRegular) lookup.NotRegular = StoredSpelling(name);
  return false;
}
}  // namespace

ListLookup LookUpListFile(const std::filesystem::path& directory) {
  ListLookup lookup;
  // The directory is read only when neither usual spelling is a list: an
  // area may hold thousands of files.
  for (const std::string_view name : {UpperName, LowerName}) {
    if (Consider(directory / name, lookup)) return lookup;
  }
  for (const std::string& name : OtherSpellings(directory)) {
    if (Consider(directory / PathFromUtf8(name), lookup)) return lookup;
  }
  return lookup;
}

std::optional<std::filesystem::path> FindListFile(const std::filesystem::path& directory) {
  return LookUpListFile(directory).List;
}

}  // namespace quill

#include "convert/engine/ListFile.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/RegularFile.h"
#include "platform/Utf8Path.h"

namespace quill {

namespace {
constexpr std::string_view UpperName = "FILES.BBS";
constexpr std::string_view LowerName = "files.bbs";

// Folds ASCII letters only, whatever the locale: 'F' - 'A' + 'a' gives 'f'. The sizes are compared
// first because std::equal reads as many bytes of LowerName as name has.
bool IsListName(std::string_view name) {
  return name.size() == LowerName.size() && std::equal(name.begin(), name.end(), LowerName.begin(), [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
         });
}

std::vector<std::string> OtherSpellings(const std::filesystem::path& directory) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(directory.empty() ? std::filesystem::path(".") : directory, error),
       end;
       !error && entry != end; entry.increment(error)) {
    std::string name = PathToUtf8(entry->path().filename());
    if (name != UpperName && name != LowerName && IsListName(name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Takes name as the list when it is one, or else as the first name of a
// list that is there as something else.
bool Consider(const std::filesystem::path& name, ListLookup& lookup) {
  const FileKind kind = KindOfFile(name);
  if (kind == FileKind::Regular) {
    lookup = ListLookup{StoredSpelling(name), std::nullopt};
    return true;
  }
  if (kind != FileKind::Missing && !lookup.NotRegular) lookup.NotRegular = StoredSpelling(name);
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

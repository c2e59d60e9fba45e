/*
 * Tries the two common spellings first and scans the directory only when neither names a regular
 * file. The names the scan finds are sorted, so the same directory gives the same choice whatever
 * order it is read in.
 */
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
  // An error on opening or between entries ends the scan, and the names found so far are still
  // used.
  for (std::filesystem::directory_iterator entry(directory.empty() ? std::filesystem::path(".") : directory, error),
       end;
       !error && entry != end; entry.increment(error)) {
    std::string name = PathToUtf8(entry->path().filename());
    if (name != UpperName && name != LowerName && IsListName(name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}
}  // namespace

std::optional<std::filesystem::path> FindListFile(const std::filesystem::path& directory) {
  for (const std::string_view name : {UpperName, LowerName}) {
    if (IsRegularFile(directory / name)) return StoredSpelling(directory / name);
  }
  for (const std::string& name : OtherSpellings(directory)) {
    if (IsRegularFile(directory / PathFromUtf8(name))) return StoredSpelling(directory / PathFromUtf8(name));
  }
  return std::nullopt;
}

}  // namespace quill

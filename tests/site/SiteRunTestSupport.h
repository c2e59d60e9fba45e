#pragma once
// A small board for the site's tests: areas in folders of their own or as
// list files, written into a scratch folder, and what a site made of them
// holds.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "site/SiteRun.h"
#include "support/FileContent.h"
#include "support/ScratchDirectory.h"

namespace quill::test_support {

// A warning of the run holds the text.
inline bool Said(const SiteReport& report, const std::string& text) {
  return std::any_of(report.Warnings.begin(), report.Warnings.end(),
                     [&text](const std::string& line) { return line.find(text) != std::string::npos; });
}

class SiteBoard {
 public:
  // A folder NAME holding FILES.BBS with these lines.
  SiteArea Folder(const std::string& name, const std::string& list, const std::string& title = {}) {
    const std::filesystem::path folder = scratch / "board" / name;
    std::filesystem::create_directories(folder);
    WriteFile(folder / "FILES.BBS", list);
    return {folder, folder / "FILES.BBS", title};
  }

  SiteRequest Request() const {
    SiteRequest request;
    request.Out = scratch / "site";
    request.Entries = LayoutChoice::Name;
    request.Font = {scratch / "no-font.ttf", scratch / "no-copyright"};
    return request;
  }

  std::string Read(const std::string& path) const { return ReadFile(scratch / "site" / path); }
  bool Has(const std::string& path) const { return std::filesystem::exists(scratch / "site" / path); }

  // Every file of the site, by path from its top.
  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch / "site")) {
      if (!entry.is_directory()) {
        files.push_back(entry.path().lexically_relative(scratch / "site").generic_string());
      }
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  ScratchDirectory scratch;
};

}  // namespace quill::test_support

#pragma once
// The folder a site is written into, and the files in it that are the
// site's: each written beside itself and renamed (a visitor never gets
// half a page), only when its bytes changed, never through a symbolic
// link in the folder; the files a run no longer writes removed, but only
// those the list of written files names. A folder that holds anything and
// has no such list was not made by this program and is refused.

#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"
#include "site/SiteManifest.h"

namespace quill {

class SiteFolder;

struct SiteFolderCheck {
  std::unique_ptr<SiteFolder> Folder;
  std::string Refusal;  // set: nothing was touched; says why
};

struct PutFile {
  ManifestRecord Record;
  bool Written = false;  // false: it was there with these bytes already
};

class SiteFolder {
 public:
  // Creates the folder where it is missing (its parent must be there). The
  // Error when it cannot be read or made.
  static Result<SiteFolderCheck> Open(const std::filesystem::path& top);

  explicit SiteFolder(std::filesystem::path top, std::vector<ManifestRecord> previous);

  const std::filesystem::path& Top() const { return top_; }

  // Makes the subfolders and records every name this run may write before
  // any is written, so a run stopped half way leaves no file of its own
  // unlisted.
  Status Prepare(const std::vector<std::string>& folders, const std::vector<std::string>& names);

  // Writes the file (a site path) unless the last run wrote these bytes
  // and it is still there. Safe from several threads at once.
  Result<PutFile> Put(const std::string& path, std::string_view bytes) const;
  // The same for bytes in pieces (a large file not joined in memory).
  Result<PutFile> Put(const std::string& path, std::span<const std::string_view> pieces) const;

  // What the last run recorded for a path, if anything.
  const ManifestRecord* Previous(const std::string& path) const;

  // The list of the files kept, then the files of the last run no longer
  // kept removed (only regular files: a link or a folder in their place is
  // left alone). The paths removed.
  Result<std::vector<std::string>> Finish(std::vector<ManifestRecord> kept) const;

 private:
  Status WriteManifest(const std::vector<ManifestRecord>& records) const;

  std::filesystem::path top_;
  std::map<std::string, ManifestRecord, std::less<>> previous_;
};

}  // namespace quill

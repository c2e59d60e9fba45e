/*
 * Keeps an output folder in step with a list of what earlier runs wrote. Open reads that list into
 * previous_, which later calls leave as it is, so Put compares with the last run even after
 * Prepare has replaced the list on disk. The calls go Open, Prepare, Put for each file, then
 * Finish, which writes the final list and removes what dropped out of it. A refusal comes back as
 * text beside a null Folder, while a failed file operation comes back as an Error.
 */
#include "site/SiteFolder.h"

#include <algorithm>
#include <set>

#include "platform/Directories.h"
#include "platform/FilePlace.h"
#include "platform/FileVersion.h"
#include "platform/RegularFile.h"
#include "platform/SafeWrite.h"
#include "platform/ShownName.h"
#include "platform/Utf8Path.h"

namespace quill {

namespace fs = std::filesystem;

namespace {

Error LinkRefused(const fs::path& path) { return Error{ErrorAction::Write, path, MakeErrorCode(FileProblem::Link)}; }

// Anything in the folder at all, hidden files too.
Result<bool> HoldsAnything(const fs::path& top) {
  const Result<FilePlace> place = FilePlace::Find(top, ErrorAction::Read);
  if (!place) return place.Failure();
  const Result<std::vector<fs::path>> names = NamesIn(place.Value());
  if (!names) return names.Failure();
  return !names.Value().empty();
}

// What stands at path, a link not followed: nothing, a link, or its kind.
enum class Found { Nothing, Link, Regular, Other };
// The link test stands before KindOf because KindOf follows links, as Open relies on for the top
// folder: a link to a plain file would otherwise pass as Regular.
Found FoundAt(const fs::path& path) {
  if (!NameExists(path)) return Found::Nothing;
  if (IsSymbolicLink(path)) return Found::Link;
  const Result<FileKind> kind = KindOf(path);
  // A kind that cannot be read counts as Other, so Open refuses such a list and Finish leaves such
  // a file in place.
  return kind && kind.Value() == FileKind::Regular ? Found::Regular : Found::Other;
}

}  // namespace

// The path is copied out first because the record that owns it is moved into the map in the same
// call. If a list names a path twice, emplace keeps the first record.
SiteFolder::SiteFolder(fs::path top, std::vector<ManifestRecord> previous) : top_(std::move(top)) {
  for (ManifestRecord& record : previous) {
    std::string path = record.Path;
    previous_.emplace(std::move(path), std::move(record));
  }
}

Result<SiteFolderCheck> SiteFolder::Open(const fs::path& top) {
  // The folder named may be a link (a web server's document root often
  // is): the sysop named it, and it is followed by the rule every path
  // is. Inside it, no link is followed.
  const Result<FileKind> kind = KindOf(top);
  if (!kind) return kind.Failure();
  // A folder made here goes on through the checks below like one that was there: it has no list
  // and holds nothing, so it opens with no records.
  if (kind.Value() == FileKind::Missing) {
    if (Status made = MakeDirectory(top); !made) return made.Failure();
  } else if (kind.Value() != FileKind::Directory) {
    return SiteFolderCheck{nullptr, "not a folder: " + ShownPath(top) + " - nothing was written"};
  }
  const fs::path manifest = top / ManifestFile;
  const Found manifestFound = FoundAt(manifest);
  if (manifestFound == Found::Nothing) {
    const Result<bool> holds = HoldsAnything(top);
    if (!holds) return holds.Failure();
    if (holds.Value()) {
      return SiteFolderCheck{nullptr, ShownPath(top) +
                                          " holds files that quill site did not make: name a new or empty folder "
                                          "- nothing was written"};
    }
    return SiteFolderCheck{std::make_unique<SiteFolder>(top, std::vector<ManifestRecord>{}), {}};
  }
  // A link under the list's name is refused here too, even one that leads to a valid list.
  if (manifestFound != Found::Regular) {
    return SiteFolderCheck{nullptr, ShownPath(manifest) + " is not a file quill site wrote - nothing was written"};
  }
  const Result<std::string> text = ReadWholeFile(manifest);
  if (!text) return text.Failure();
  std::optional<std::vector<ManifestRecord>> records = ParseManifest(text.Value());
  if (!records) {
    return SiteFolderCheck{nullptr, ShownPath(manifest) + " is not a list quill site wrote - nothing was written"};
  }
  return SiteFolderCheck{std::make_unique<SiteFolder>(top, std::move(*records)), {}};
}

Status SiteFolder::WriteManifest(const std::vector<ManifestRecord>& records) const {
  return WriteFileSafely(top_ / ManifestFile, ManifestText(records));
}

// Must run before the first Put, as it makes the subfolders the files go into. The link test comes
// before MakeDirectory so that a subfolder replaced by a link does not lead the run out of the
// site.
Status SiteFolder::Prepare(const std::vector<std::string>& folders, const std::vector<std::string>& names) {
  for (const std::string& folder : folders) {
    const fs::path path = top_ / PathFromUtf8(folder);
    if (FoundAt(path) == Found::Link) return LinkRefused(path);
    if (Status made = MakeDirectory(path); !made) return made;
  }
  // Old names stay listed beside the new ones, so after a run that stops early the next one still
  // knows them all.
  std::map<std::string, ManifestRecord, std::less<>> all = previous_;
  // try_emplace leaves a known name's record alone and gives a new name zeros. With index.html
  // recorded at 812 bytes, and index.html and areas/new.html passed in, the list keeps 812 for the
  // first and gets 0 and 0 for the second. A size of 0 matches no page with bytes in it, so a
  // later run writes that page.
  for (const std::string& name : names) all.try_emplace(name, ManifestRecord{name, 0, 0});
  std::vector<ManifestRecord> records;
  for (auto& [name, record] : all) records.push_back(record);
  return WriteManifest(records);
}

// The pointer leads into previous_, which does not change after construction, so it holds as long
// as this SiteFolder does.
const ManifestRecord* SiteFolder::Previous(const std::string& path) const {
  const auto found = previous_.find(path);
  return found == previous_.end() ? nullptr : &found->second;
}

Result<PutFile> SiteFolder::Put(const std::string& path, std::string_view bytes) const {
  return Put(path, std::span<const std::string_view>(&bytes, 1));
}

// Several threads can call this because it only reads the members; each call should have a path of
// its own. The record is filled in before anything is written, so the caller gets the same hash
// and size whether or not a write was needed.
Result<PutFile> SiteFolder::Put(const std::string& path, std::span<const std::string_view> pieces) const {
  const fs::path file = top_ / PathFromUtf8(path);
  std::uint64_t size = 0;
  for (const std::string_view piece : pieces) size += piece.size();
  PutFile put{ManifestRecord{path, ContentHash(pieces), size}, false};
  const Found found = FoundAt(file);
  if (found == Found::Link) return LinkRefused(file);
  const ManifestRecord* previous = Previous(path);
  // Skipping the write takes all of these: the same hash and size as last time, and a regular file
  // there with that size now. The hash is compared with the record; the file's own bytes are not
  // read again.
  if (previous && previous->Hash == put.Record.Hash && previous->Size == put.Record.Size && found == Found::Regular) {
    const Result<FilePlace> place = FilePlace::Find(file, ErrorAction::Read);
    // A failure to look at the file is not returned: it just fails the test below, and the file is
    // written anew.
    const Result<FileVersion> now = place ? VersionAt(place.Value()) : Result<FileVersion>(place.Failure());
    if (now && now.Value().Size == static_cast<std::int64_t>(size)) return put;
  }
  if (Status written = WriteFileSafely(file, pieces); !written) return written.Failure();
  put.Written = true;
  return put;
}

Result<std::vector<std::string>> SiteFolder::Finish(std::vector<ManifestRecord> kept) const {
  // Sorted by path, so the same files give the same list whatever order the caller gathered them
  // in.
  std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.Path < b.Path; });
  if (Status written = WriteManifest(kept); !written) return written.Failure();
  std::set<std::string, std::less<>> keptNames;
  for (const ManifestRecord& record : kept) keptNames.insert(record.Path);
  std::vector<std::string> removed;
  // Goes through the last run's names, not the folder, so a file no list named is not touched.
  for (const auto& [name, record] : previous_) {
    if (keptNames.contains(name)) continue;
    const fs::path file = top_ / PathFromUtf8(name);
    // A name already gone is Nothing here and is passed over without an error, and it is not
    // reported as removed.
    if (FoundAt(file) != Found::Regular) continue;
    if (Status gone = RemoveFile(file); !gone) return gone.Failure();
    removed.push_back(name);
  }
  return removed;
}

}  // namespace quill

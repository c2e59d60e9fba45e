#pragma once
// The list of the files a site's runs wrote, kept in the site's folder: a
// rerun writes only the files whose bytes changed, removes only files of
// its own that are no longer part of the site, and a folder without the
// list that holds anything is no site of ours. Pure.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

inline constexpr std::string_view ManifestFile = ".quill-site";

struct ManifestRecord {
  std::string Path;  // from the site's top folder, "/" between the parts
  std::uint64_t Hash = 0;
  std::uint64_t Size = 0;
  bool operator==(const ManifestRecord&) const = default;
};

// A hash of the bytes (64-bit FNV-1a): what a rerun compares; of bytes in
// pieces, the hash of the pieces one after another.
std::uint64_t ContentHash(std::string_view bytes);
std::uint64_t ContentHash(std::span<const std::string_view> pieces);

// A name this program gives a file of a site: letters, digits, "-", "_"
// and "." in one folder at most, no part that starts with ".". A list read
// back that names anything else is no list of ours: a changed one must not
// make a rerun remove a file elsewhere.
bool IsSitePath(std::string_view path);

std::string ManifestText(const std::vector<ManifestRecord>& records);
// Nothing when the text is not a list this program wrote.
std::optional<std::vector<ManifestRecord>> ParseManifest(std::string_view text);

}  // namespace quill

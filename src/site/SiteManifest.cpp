/*
 * Turns the list of written files into text and back, and computes the content hash it records.
 * Each line after the header holds the hash in hex, the size in decimal and the path, with one
 * space between them. Parsing is strict: one bad line rejects the whole list, because its paths
 * decide what a rerun may remove.
 */
#include "site/SiteManifest.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace quill {

namespace {

constexpr std::string_view Header = "quill site 1\n";

bool IsNameByte(char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '-' ||
         byte == '_' || byte == '.';
}

// Refusing a leading dot rules out "." and "..", so a path cannot climb out of the folder, and
// also the list's own name.
bool IsNamePart(std::string_view part) {
  if (part.empty() || part.front() == '.') return false;
  for (const char byte : part) {
    if (!IsNameByte(byte)) return false;
  }
  return true;
}

// Reads up to the next space and steps past it. The digits must fill the whole field, so an empty
// field, "12x", "-1" or a number too large for the type fails.
template <typename Number>
bool ReadNumber(std::string_view& rest, int base, Number& value) {
  const std::size_t end = rest.find(' ');
  if (end == std::string_view::npos) return false;
  const auto [last, problem] = std::from_chars(rest.data(), rest.data() + end, value, base);
  if (problem != std::errc() || last != rest.data() + end) return false;
  rest.remove_prefix(end + 1);
  return true;
}

}  // namespace

std::uint64_t ContentHash(std::string_view bytes) { return ContentHash(std::span<const std::string_view>(&bytes, 1)); }

// Piece borders do not count: "ab" and "c" hash as "abc". The product wraps at 64 bits, as
// unsigned arithmetic does, and the cast keeps bytes from 0x80 up from being sign-extended.
std::uint64_t ContentHash(std::span<const std::string_view> pieces) {
  std::uint64_t hash = 14'695'981'039'346'656'037ULL;
  for (const std::string_view bytes : pieces) {
    for (const char byte : bytes) {
      hash ^= static_cast<unsigned char>(byte);
      hash *= 1'099'511'628'211ULL;
    }
  }
  return hash;
}

bool IsSitePath(std::string_view path) {
  const std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) return IsNamePart(path);
  // A slash is not a name byte, so "a/b/c" fails in its second part and "/a" in its empty first
  // one.
  return IsNamePart(path.substr(0, slash)) && IsNamePart(path.substr(slash + 1));
}

// Paths are not checked here: one that IsSitePath rejects would make the next ParseManifest refuse
// the list.
std::string ManifestText(const std::vector<ManifestRecord>& records) {
  std::string text(Header);
  for (const ManifestRecord& record : records) {
    std::array<char, 64> numbers{};
    std::snprintf(numbers.data(), numbers.size(), "%016llx %llu ", static_cast<unsigned long long>(record.Hash),
                  static_cast<unsigned long long>(record.Size));
    text += numbers.data() + record.Path + "\n";
  }
  return text;
}

// A header with no lines is a valid empty list, not a failure. "00000000000000ff 812 index.html"
// reads as hash 255, size 812.
std::optional<std::vector<ManifestRecord>> ParseManifest(std::string_view text) {
  if (!text.starts_with(Header)) return std::nullopt;
  text.remove_prefix(Header.size());
  std::vector<ManifestRecord> records;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // cut short: not a list this program finished
    std::string_view rest = text.substr(0, end);
    text.remove_prefix(end + 1);
    ManifestRecord record;
    if (!ReadNumber(rest, 16, record.Hash) || !ReadNumber(rest, 10, record.Size) || !IsSitePath(rest))
      return std::nullopt;
    record.Path = std::string(rest);
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace quill

#pragma once
// The name of a replacement's temporary file, the same on every system:
// hidden by its leading dot, named after the target, so a sysop who finds
// one after a power cut knows what it was, and six letters of its own. The
// next replacement in the directory knows a leftover by it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string_view>

namespace quill::TemporaryName {

// Unpredictable bits from the system, to seed the letters with.
std::uint64_t RandomSeed();

using Name = std::filesystem::path::string_type;  // std::wstring on Windows

inline constexpr std::size_t UniqueSize = 6;

// ".FILES.BBS.quill-": how every temporary file of target begins.
inline Name PrefixFor(const std::filesystem::path& target) {
  // Built by appending: g++ 12 at -O3 takes "literal" + string for an
  // overlapping copy and warns.
  Name prefix(1, '.');
  prefix += target.filename().native();
  for (const char letter : std::string_view(".quill-")) prefix += static_cast<Name::value_type>(letter);
  return prefix;
}

// The prefix and six letters picked at random.
inline Name Fresh(const Name& prefix) {
  static constexpr std::string_view Letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::mt19937_64 generator{RandomSeed()};
  std::uniform_int_distribution<std::size_t> pick(0, Letters.size() - 1);
  Name name = prefix;
  for (std::size_t i = 0; i < UniqueSize; ++i) name += static_cast<Name::value_type>(Letters[pick(generator)]);
  return name;
}

// A name Fresh could have made with this prefix.
inline bool IsOneOf(const Name& name, const Name& prefix) {
  return name.size() == prefix.size() + UniqueSize && name.starts_with(prefix);
}

}  // namespace quill::TemporaryName

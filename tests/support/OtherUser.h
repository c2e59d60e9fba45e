#pragma once
// Files that belong to another user, for the tests of what a run does with
// links someone else planted. Only root can give a file away, so the tests
// that need it skip for everyone else.

#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace quill::test_support {

inline bool CanGiveFilesAway() { return ::geteuid() == 0 && ::getpwnam("nobody") != nullptr; }

// The user nobody's id.
inline uid_t OtherUser() {
  const struct passwd* entry = ::getpwnam("nobody");
  if (entry == nullptr) throw std::runtime_error("no user nobody");
  return entry->pw_uid;
}

// How a refusal of a link of nobody's ends.
inline std::string RefusedLinkOfOtherUser() {
  return "Link owned by another user, nobody (uid " + std::to_string(OtherUser()) + "), not followed";
}

// Gives path (a link itself, not what it points to) to owner.
inline void GiveTo(const std::filesystem::path& path, uid_t owner) {
  if (::lchown(path.c_str(), owner, static_cast<gid_t>(-1)) != 0)
    throw std::runtime_error("cannot give away " + path.string());
}

}  // namespace quill::test_support

#pragma once
// What the process was started with: its standard descriptors, its
// environment, the user it runs as.

#include <filesystem>
#include <optional>
#include <string>

namespace quill {

inline constexpr int StandardInputFd = 0;
inline constexpr int StandardOutputFd = 1;

// The variable's value; nothing when it is unset.
std::optional<std::string> EnvironmentValue(const char* name);

// True when fd is open on a terminal.
bool IsTerminal(int fd);

// The home directory the user database gives this user; nothing where it
// gives none.
std::optional<std::filesystem::path> AccountHomeDirectory();

}  // namespace quill

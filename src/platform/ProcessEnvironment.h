#pragma once
// What the process was started with: its standard descriptors, its
// environment, the user it runs as.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileDescriptor.h"

namespace quill {

inline constexpr int StandardInputFd = 0;
inline constexpr int StandardOutputFd = 1;

// The arguments after the program's name, in UTF-8, as this system splits
// them (on Windows from the wide command line, with no wildcard expanded:
// "quill ?" asks for the help).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Where a user's files go by this system's custom.
enum class PathRules { Xdg, Windows };
PathRules SystemPathRules();

// Standard output as an open file of this system.
NativeFile StandardOutputFile();

// The variable's value (UTF-8); nothing when it is unset.
std::optional<std::string> EnvironmentValue(const char* name);

// True when fd is open on a terminal.
bool IsTerminal(int fd);

// The home directory the user database gives this user; nothing where it
// gives none.
std::optional<std::filesystem::path> AccountHomeDirectory();

}  // namespace quill

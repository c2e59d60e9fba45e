#pragma once
// The program's one error: what was being done, to which file, and the
// system's reason. Every failure message is made from it, by Message().

#include <filesystem>
#include <string>
#include <system_error>

namespace quill {

// The action words every message starts with, one table for all layers
// and both systems.
namespace ErrorAction {
inline constexpr const char* Read = "Cannot read";
inline constexpr const char* ReadSettings = "Cannot read the settings file";
inline constexpr const char* Write = "Cannot write";
inline constexpr const char* Replace = "Cannot replace";
inline constexpr const char* Create = "Cannot create";
inline constexpr const char* Remove = "Cannot remove";
inline constexpr const char* CreateIn = "Cannot create a file in";
inline constexpr const char* MakeDirectory = "Cannot create the directory";
inline constexpr const char* Lock = "Cannot lock";
inline constexpr const char* Convert = "Cannot convert";
}  // namespace ErrorAction

struct Error {
  std::string Action;          // "Cannot read", "Cannot create a file in", ...
  std::filesystem::path Path;  // empty where no file is concerned (the terminal, a signal)
  std::error_code Code;

  // "Action Path: reason", the path in UTF-8 with its control bytes
  // shown escaped (ShownPath); "Action: reason" without a path.
  std::string Message() const;
};

// The system's reason for the failure just now (errno, GetLastError).
std::error_code LastSystemError();

// Reasons of this program's own that no errno value names.
enum class FileProblem {
  NotARegularFile = 1,
  ForeignLink,  // a symbolic link neither this user nor the file's owner made
  // As root: a file with other names that is not its directory owner's.
  ForeignHardLink,
  // What the walk found was swapped for another file before it was opened.
  SwappedWhileOpened,
  // A symbolic link where none is followed at all.
  Link,
};
std::error_code MakeErrorCode(FileProblem problem);

}  // namespace quill

/*
 * Answers what the program asks about its surroundings: arguments, environment, terminal and home
 * directory.
 */
#include "platform/ProcessEnvironment.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace quill {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  // Skips the program name in argv[0], so argc must be at least 1.
  return std::vector<std::string>(argv + 1, argv + argc);
}

PathRules SystemPathRules() { return PathRules::Xdg; }

NativeFile StandardOutputFile() { return StandardOutputFd; }

std::optional<std::string> EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  // Copied, since a later change to the environment may overwrite what getenv points to.
  return std::string(value);
}

bool IsTerminal(int fd) { return ::isatty(fd) == 1; }

std::optional<std::filesystem::path> AccountHomeDirectory() {
  // Goes by the real user id in the account database, not by HOME.
  const passwd* entry = getpwuid(getuid());
  if (entry == nullptr || entry->pw_dir == nullptr || *entry->pw_dir == '\0') return std::nullopt;
  return std::filesystem::path(entry->pw_dir);
}

}  // namespace quill

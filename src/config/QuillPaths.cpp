#include "config/QuillPaths.h"

#include "platform/ProcessEnvironment.h"

namespace quill {

namespace {

// An empty variable counts as unset.
std::optional<std::string> NonEmpty(const EnvironmentLookup& lookup, const char* name) {
  std::optional<std::string> value = lookup(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

// The XDG rules ignore a relative base directory.
std::optional<std::filesystem::path> XdgBase(const EnvironmentLookup& lookup, const char* name) {
  const std::optional<std::string> value = NonEmpty(lookup, name);
  if (!value) return std::nullopt;
  std::filesystem::path base(*value);
  if (!base.is_absolute()) return std::nullopt;
  return base;
}

// HOME, else the passwd entry; without either the files go below the
// current directory, which is still better than refusing to run.
std::filesystem::path HomeDirectory(const EnvironmentLookup& lookup) {
  if (const std::optional<std::string> home = NonEmpty(lookup, "HOME")) return *home;
  if (std::optional<std::filesystem::path> account = AccountHomeDirectory()) return *account;
  return ".";
}

}  // namespace

QuillPaths ResolvePaths(const EnvironmentLookup& lookup) {
  if (const std::optional<std::string> root = NonEmpty(lookup, "QUILL_ROOT")) {
    const std::filesystem::path base(*root);
    return {base / "quill.cfg", base / "files.2"};
  }
  const std::optional<std::filesystem::path> configBase = XdgBase(lookup, "XDG_CONFIG_HOME");
  const std::optional<std::filesystem::path> stateBase = XdgBase(lookup, "XDG_STATE_HOME");
  std::filesystem::path home;
  if (!configBase || !stateBase) home = HomeDirectory(lookup);
  const std::filesystem::path config = configBase ? *configBase : home / ".config";
  const std::filesystem::path state = stateBase ? *stateBase : home / ".local" / "state";
  return {config / "quill" / "quill.cfg", state / "quill" / "files.2", true};
}

QuillPaths ResolvePaths() {
  return ResolvePaths(EnvironmentValue);
}

}  // namespace quill

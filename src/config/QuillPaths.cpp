#include "config/QuillPaths.h"

#include <cctype>

#include "platform/Directories.h"
#include "platform/ProcessEnvironment.h"
#include "platform/ShownName.h"
#include "platform/Utf8Path.h"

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
  std::filesystem::path base = PathFromUtf8(*value);
  if (!base.is_absolute()) return std::nullopt;
  return base;
}

// HOME, else the passwd entry.
std::optional<std::filesystem::path> HomeDirectory(const EnvironmentLookup& lookup) {
  if (const std::optional<std::string> home = NonEmpty(lookup, "HOME")) return PathFromUtf8(*home);
  return AccountHomeDirectory();
}

// QUILL_ROOT stands for the drive root on every system.
std::optional<QuillPaths> RootPaths(std::optional<std::string> root) {
  if (!root) return std::nullopt;
  const std::filesystem::path base = PathFromUtf8(*root);
  return QuillPaths{base / "quill.cfg", base / "files.2", false, base};
}

std::string WithoutEndBlanks(const std::string& value) {
  const std::size_t first = value.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return value.substr(first, value.find_last_not_of(" \t") - first + 1);
}

// cmd's set keeps what stands up to the &&: the blank of
// `set QUILL_ROOT=C:\BBS\QUILL && quill`, and the quotes of
// set QUILL_ROOT="C:\My Board". No Windows name ends in a blank or holds a
// double quote, so neither can be meant.
std::optional<std::string> AsCmdSetIt(std::optional<std::string> value) {
  if (!value) return value;
  *value = WithoutEndBlanks(*value);
  if (value->size() >= 2 && value->front() == '"' && value->back() == '"') {
    *value = WithoutEndBlanks(value->substr(1, value->size() - 2));
  }
  if (value->empty()) return std::nullopt;
  return value;
}

// C:\..., C:/..., \\server\share: absolute on Windows, wherever this runs.
bool IsAbsoluteFolder(const std::string& folder) {
  const bool drive = folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) && folder[1] == ':' &&
                     (folder[2] == '\\' || folder[2] == '/');
  const bool share = folder.starts_with("\\\\") || folder.starts_with("//");
  return drive || share || PathFromUtf8(folder).is_absolute();
}

// A Windows folder variable, else the profile's folder of that name; a
// relative one is ignored, as the XDG rules ignore a relative base.
// Nothing where neither is set: the current directory is the file area.
std::optional<std::filesystem::path> WindowsFolder(const EnvironmentLookup& lookup, const char* name,
                                                   const char* belowProfile) {
  const std::optional<std::string> folder = NonEmpty(lookup, name);
  if (folder && IsAbsoluteFolder(*folder)) return PathFromUtf8(*folder);
  if (const std::optional<std::string> profile = NonEmpty(lookup, "USERPROFILE")) {
    return PathFromUtf8(*profile) / "AppData" / belowProfile;
  }
  return std::nullopt;
}

}  // namespace

QuillPaths ResolveWindowsPaths(const EnvironmentLookup& lookup) {
  if (std::optional<QuillPaths> root = RootPaths(AsCmdSetIt(NonEmpty(lookup, "QUILL_ROOT")))) return *root;
  const std::optional<std::filesystem::path> roaming = WindowsFolder(lookup, "APPDATA", "Roaming");
  const std::optional<std::filesystem::path> local = WindowsFolder(lookup, "LOCALAPPDATA", "Local");
  if (!roaming || !local) return {{}, {}, true, std::nullopt, true};
  return {*roaming / "quill" / "quill.cfg", *local / "quill" / "files.2", true};
}

QuillPaths ResolvePaths(const EnvironmentLookup& lookup) {
  if (std::optional<QuillPaths> root = RootPaths(NonEmpty(lookup, "QUILL_ROOT"))) return *root;
  const std::optional<std::filesystem::path> configBase = XdgBase(lookup, "XDG_CONFIG_HOME");
  const std::optional<std::filesystem::path> stateBase = XdgBase(lookup, "XDG_STATE_HOME");
  std::optional<std::filesystem::path> home;
  if (!configBase || !stateBase) home = HomeDirectory(lookup);
  if ((!configBase || !stateBase) && !home) return {{}, {}, true, std::nullopt, true};
  const std::filesystem::path config = configBase ? *configBase : *home / ".config";
  const std::filesystem::path state = stateBase ? *stateBase : *home / ".local" / "state";
  return {config / "quill" / "quill.cfg", state / "quill" / "files.2", true};
}

std::string FilesPlaceProblem(const QuillPaths& paths) {
  if (paths.NoHome) {
    if (SystemPathRules() == PathRules::Windows) {
      return "no folder to keep the settings in: set APPDATA and LOCALAPPDATA (or USERPROFILE), or QUILL_ROOT to a "
             "folder";
    }
    return "no home directory to keep the settings in: set HOME, or QUILL_ROOT to a directory";
  }
  if (paths.Root && !IsDirectory(*paths.Root)) {
    return "QUILL_ROOT names no directory: " + ShownPath(*paths.Root) +
           " (it stands for the drive that holds quill.cfg and files.2)";
  }
  return {};
}

QuillPaths ResolvePaths() {
  if (SystemPathRules() == PathRules::Windows) return ResolveWindowsPaths(EnvironmentValue);
  return ResolvePaths(EnvironmentValue);
}

}  // namespace quill

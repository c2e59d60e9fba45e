#pragma once
// Where the settings file and the working file live. The DOS program kept
// them in drive roots; here QUILL_ROOT names the directory standing for the
// root, and without it the user's XDG directories are used (on Windows,
// %APPDATA% and %LOCALAPPDATA%).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace quill {

struct QuillPaths {
  std::filesystem::path SettingsFile;  // quill.cfg
  std::filesystem::path WorkFile;      // files.2
  // The XDG directories are this program's to create; a QUILL_ROOT stands
  // for a drive root and must exist already.
  bool OwnDirectories = false;
  // QUILL_ROOT, when it is set.
  std::optional<std::filesystem::path> Root{};
  // Neither HOME nor the user database names a home directory (and the XDG
  // variables do not place both files; on Windows, no folder variable): the files have no place of their
  // own, and putting them in the current directory, the file area, would
  // show them to callers.
  bool NoHome = false;
};

// Why the settings and the working file cannot be used where the paths put
// them: no home directory, or a QUILL_ROOT that names no directory. Empty
// when they can. Every mode that reads the settings asks first.
std::string FilesPlaceProblem(const QuillPaths& paths);

using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// Reads QUILL_ROOT, XDG_CONFIG_HOME, XDG_STATE_HOME and HOME through lookup.
QuillPaths ResolvePaths(const EnvironmentLookup& lookup);
// Windows: QUILL_ROOT as above, else %APPDATA%\quill\quill.cfg (roaming,
// as settings are) and %LOCALAPPDATA%\quill\files.2 (this machine's
// scratch); USERPROFILE stands in for either where it is unset, and with
// none of them the files have no place (NoHome). Blanks at the ends of
// QUILL_ROOT, and quotes around it, are dropped.
QuillPaths ResolveWindowsPaths(const EnvironmentLookup& lookup);
// The same from the process environment, by this system's rules.
QuillPaths ResolvePaths();

}  // namespace quill

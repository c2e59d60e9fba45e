/*
 * Checks where the settings file and the work file go for a given environment. The tests pass a
 * map in place of the real environment, so they change no variables of the process: Resolve runs
 * the POSIX rules and ResolveWindowsPaths the Windows ones, which are plain text work and can be
 * tested here too. Two tables pair environments with expected paths; the other tests cover Windows
 * with no usable folder and a POSIX user without HOME. Only that last one depends on the machine,
 * through its passwd entry.
 */
#include "config/QuillPaths.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>

#include "support/ScratchDirectory.h"

namespace quill {
namespace {

using Environment = std::map<std::string, std::string>;

// The lookup holds a reference to the map, so the map must outlive it. A variable that is set but
// empty comes back as an empty string, not as nothing, so the tables can tell the two apart.
EnvironmentLookup LookupIn(const Environment& environment) {
  return [&environment](const char* name) -> std::optional<std::string> {
    const auto found = environment.find(name);
    if (found == environment.end()) return std::nullopt;
    return found->second;
  };
}

QuillPaths Resolve(const Environment& environment) { return ResolvePaths(LookupIn(environment)); }

TEST(QuillPathsTest, EnvironmentsGiveTheseFiles) {
  struct Case {
    const char* Name;
    Environment Variables;
    const char* SettingsFile;
    const char* WorkFile;
  };
  // The two files are resolved apart from each other: one XDG variable moves its own file and the
  // other stays under HOME. A relative path is taken for QUILL_ROOT but ignored for the XDG
  // directories.
  const Case cases[] = {
      {"home only", {{"HOME", "/home/op"}}, "/home/op/.config/quill/quill.cfg", "/home/op/.local/state/quill/files.2"},
      {"QUILL_ROOT wins over everything",
       {{"QUILL_ROOT", "/dos/c"}, {"HOME", "/home/op"}, {"XDG_CONFIG_HOME", "/x/cfg"}, {"XDG_STATE_HOME", "/x/st"}},
       "/dos/c/quill.cfg",
       "/dos/c/files.2"},
      {"relative QUILL_ROOT is taken as it is",
       {{"QUILL_ROOT", "drive_c"}, {"HOME", "/h"}},
       "drive_c/quill.cfg",
       "drive_c/files.2"},
      {"empty QUILL_ROOT is unset",
       {{"QUILL_ROOT", ""}, {"HOME", "/h"}},
       "/h/.config/quill/quill.cfg",
       "/h/.local/state/quill/files.2"},
      {"both XDG directories",
       {{"HOME", "/h"}, {"XDG_CONFIG_HOME", "/x/cfg"}, {"XDG_STATE_HOME", "/x/st"}},
       "/x/cfg/quill/quill.cfg",
       "/x/st/quill/files.2"},
      {"XDG config only",
       {{"HOME", "/h"}, {"XDG_CONFIG_HOME", "/x/cfg"}},
       "/x/cfg/quill/quill.cfg",
       "/h/.local/state/quill/files.2"},
      {"XDG state only",
       {{"HOME", "/h"}, {"XDG_STATE_HOME", "/x/st"}},
       "/h/.config/quill/quill.cfg",
       "/x/st/quill/files.2"},
      {"empty XDG variables are unset",
       {{"HOME", "/h"}, {"XDG_CONFIG_HOME", ""}, {"XDG_STATE_HOME", ""}},
       "/h/.config/quill/quill.cfg",
       "/h/.local/state/quill/files.2"},
      {"relative XDG directories are ignored",
       {{"HOME", "/h"}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_STATE_HOME", "./st"}},
       "/h/.config/quill/quill.cfg",
       "/h/.local/state/quill/files.2"},
      {"no HOME needed when both XDG directories are set",
       {{"XDG_CONFIG_HOME", "/x/cfg"}, {"XDG_STATE_HOME", "/x/st"}},
       "/x/cfg/quill/quill.cfg",
       "/x/st/quill/files.2"},
  };
  for (const Case& c : cases) {
    // Names the case in a failure, which would otherwise show only the line inside the loop.
    SCOPED_TRACE(c.Name);
    const QuillPaths paths = Resolve(c.Variables);
    EXPECT_EQ(paths.SettingsFile, std::filesystem::path(c.SettingsFile));
    EXPECT_EQ(paths.WorkFile, std::filesystem::path(c.WorkFile));
    // Only the XDG directories are ours to make; a QUILL_ROOT must exist.
    EXPECT_EQ(paths.OwnDirectories, !c.Variables.contains("QUILL_ROOT") || c.Variables.at("QUILL_ROOT").empty());
  }
}

TEST(QuillPathsTest, WindowsEnvironmentsGiveTheseFiles) {
  struct Case {
    const char* Name;
    Environment Variables;
    const char* SettingsFile;  // with / between the parts
    const char* WorkFile;
  };
  // Blanks and quotes come off QUILL_ROOT in turn: the outer blanks, the quotes, then the blanks
  // inside them, while the one within "My Board" stays. "C:local" names a drive but no root, so it
  // counts as relative and USERPROFILE is used in its place; "D:\Roaming" and a share's
  // "\\board\local" are absolute.
  const Case cases[] = {
      {"settings roam, the work file stays on the machine",
       {{"APPDATA", "/roam"}, {"LOCALAPPDATA", "/local"}, {"USERPROFILE", "/profile"}, {"HOME", "/h"}},
       "/roam/quill/quill.cfg",
       "/local/quill/files.2"},
      {"the profile stands in for either folder",
       {{"LOCALAPPDATA", ""}, {"USERPROFILE", "/profile"}},
       "/profile/AppData/Roaming/quill/quill.cfg",
       "/profile/AppData/Local/quill/files.2"},
      {"QUILL_ROOT wins", {{"QUILL_ROOT", "/dos/c"}, {"APPDATA", "/roam"}}, "/dos/c/quill.cfg", "/dos/c/files.2"},
      {"QUILL_ROOT set with cmd's quotes",
       {{"QUILL_ROOT", "\"C:/My Board\""}},
       "C:/My Board/quill.cfg",
       "C:/My Board/files.2"},
      {"the blank cmd keeps before &&",
       {{"QUILL_ROOT", "C:\\BBS\\QUILL "}},
       "C:\\BBS\\QUILL/quill.cfg",
       "C:\\BBS\\QUILL/files.2"},
      {"blanks at both ends, outside and inside the quotes",
       {{"QUILL_ROOT", " \t\" C:/My Board \"  "}},
       "C:/My Board/quill.cfg",
       "C:/My Board/files.2"},
      {"only blanks is unset",
       {{"QUILL_ROOT", "   "}, {"APPDATA", "/roam"}, {"LOCALAPPDATA", "/local"}},
       "/roam/quill/quill.cfg",
       "/local/quill/files.2"},
      {"a relative folder is ignored",
       {{"APPDATA", "roam"}, {"LOCALAPPDATA", "C:local"}, {"USERPROFILE", "C:\\Users\\sysop"}},
       "C:\\Users\\sysop/AppData/Roaming/quill/quill.cfg",
       "C:\\Users\\sysop/AppData/Local/quill/files.2"},
      {"drive and share folders are absolute",
       {{"APPDATA", "D:\\Roaming"}, {"LOCALAPPDATA", "\\\\board\\local"}},
       "D:\\Roaming/quill/quill.cfg",
       "\\\\board\\local/quill/files.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const QuillPaths paths = ResolveWindowsPaths(LookupIn(c.Variables));
    // Compared as text. On POSIX a backslash is an ordinary character in a path, so those of the
    // variable stay and only the parts joined on bring a slash, as in "C:\BBS\QUILL/quill.cfg".
    EXPECT_EQ(paths.SettingsFile.generic_string(), c.SettingsFile);
    EXPECT_EQ(paths.WorkFile.generic_string(), c.WorkFile);
    // Root is set just where QUILL_ROOT decides. The case of blanks only must leave it unset, and
    // so the directories are the program's own.
    EXPECT_EQ(paths.OwnDirectories, !paths.Root);
    EXPECT_FALSE(paths.NoHome);
  }
}

TEST(QuillPathsTest, WindowsWithoutAFolderForEitherFileHasNoPlaceForThem) {
  // Not the current directory: that is the file area, callers would see them.
  const Environment environments[] = {
      {},
      {{"HOME", "/h"}},
      {{"APPDATA", "/roam"}},
      {{"LOCALAPPDATA", "/local"}, {"QUILL_ROOT", "  "}},
      {{"APPDATA", "roam"}, {"LOCALAPPDATA", "local"}},
  };
  for (const Environment& environment : environments) {
    const QuillPaths paths = ResolveWindowsPaths(LookupIn(environment));
    EXPECT_TRUE(paths.NoHome) << paths.SettingsFile << " " << paths.WorkFile;
    // Both paths stay empty even where one of them could have been made, so no caller can go on
    // with half a setup.
    EXPECT_TRUE(paths.SettingsFile.empty());
    EXPECT_TRUE(paths.WorkFile.empty());
    // The user must get a text that says what is wrong.
    EXPECT_FALSE(FilesPlaceProblem(paths).empty());
  }
}

TEST(QuillPathsTest, WithoutHomeThePasswdEntryIsUsed) {
  const passwd* entry = getpwuid(getuid());
  // A user id without a passwd entry is common in containers; there is nothing to compare with
  // then, so the test is skipped and does not fail.
  if (entry == nullptr || entry->pw_dir == nullptr || *entry->pw_dir == '\0') {
    GTEST_SKIP() << "this user has no passwd entry with a home directory";
  }
  // Copied before Resolve runs: getpwuid returns storage that a later call may overwrite, and the
  // code under test may look the user up as well.
  const std::filesystem::path home(entry->pw_dir);
  // An empty HOME must act as one that is not set; taken as it is, it would put the files under a
  // relative path.
  for (const Environment& environment : {Environment{}, Environment{{"HOME", ""}}}) {
    const QuillPaths paths = Resolve(environment);
    EXPECT_EQ(paths.SettingsFile, home / ".config/quill/quill.cfg");
    EXPECT_EQ(paths.WorkFile, home / ".local/state/quill/files.2");
  }
}

}  // namespace
}  // namespace quill

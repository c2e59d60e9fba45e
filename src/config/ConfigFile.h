#pragma once
// Loading and saving the settings file: exactly one 107-byte record.

#include <filesystem>

#include "config/ConfigRecord.h"
#include "platform/Result.h"

namespace quill {

// Up to 107 bytes of the file over an empty record; a missing file (or one
// below a file instead of a directory) gives the empty record. A file that is there but cannot be read, or is no
// regular file (it is then never opened in a way that could wait), is an
// Error: running on with empty settings would lose the sysop's own.
Result<ConfigRecord> LoadConfig(const std::filesystem::path& settingsFile);

// The same, and whether there was a file: a run with no settings file
// writes blank separators, which the sysop is told of.
struct LoadedSettings {
  ConfigRecord Record{};
  bool Found = false;
};
Result<LoadedSettings> LoadSettings(const std::filesystem::path& settingsFile);

// Fills AnsiMap from ColourMap and SeparatorCode from SeparatorAttr by the
// colour table; other values leave the derived field as it was.
void DeriveCodes(ConfigRecord& record);

// DeriveCodes, then replaces the settings file with the record the way
// every file is replaced (AtomicReplace): a failed save leaves the old
// file as it was, and a symbolic link stays a link. With createParent the
// missing directories above the file are made (mode 0700); pass the paths'
// OwnDirectories, so that a QUILL_ROOT that is not there is not made.
Status SaveConfig(ConfigRecord& record, const std::filesystem::path& settingsFile, bool createParent = true);

}  // namespace quill

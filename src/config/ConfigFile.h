#pragma once
// Loading and saving the settings file: exactly one 107-byte record.

#include <filesystem>
#include <string>

#include "config/ConfigRecord.h"

namespace quill {

// Clears the record, then reads up to 107 bytes of the file over it. Never
// reports anything: a missing or unreadable file leaves the record empty.
void LoadConfig(ConfigRecord& record, const std::filesystem::path& settingsFile);

// Fills AnsiMap from ColourMap and SeparatorCode from SeparatorAttr by the
// colour table; other values leave the derived field as it was.
void DeriveCodes(ConfigRecord& record);

struct SaveResult {
  bool Saved = false;
  std::string Error;  // the system's reason, when not saved
};

// DeriveCodes, then replaces the settings file with the record, atomically:
// a failed save leaves the old file as it was. With createParent the
// missing directories above the file are made (mode 0700); pass the paths'
// OwnDirectories, so that a QUILL_ROOT that is not there is not made.
SaveResult SaveConfig(ConfigRecord& record, const std::filesystem::path& settingsFile, bool createParent = true);

}  // namespace quill

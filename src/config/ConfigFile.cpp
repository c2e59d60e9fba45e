/*
 * Loads and saves the settings record as raw bytes, handing each failure up as an Error. Loading
 * copies what the file holds over a zeroed record. Saving derives the colour codes, makes the
 * parent directories if asked, writes and closes the replacement, and commits it last, so an
 * earlier failure returns before Commit.
 */
#include "config/ConfigFile.h"

#include <cstring>
#include <optional>
#include <string>

#include "config/ColourTable.h"
#include "platform/AtomicReplace.h"
#include "platform/Directories.h"
#include "platform/RegularFile.h"
#include "platform/WriteAll.h"

namespace quill {

namespace {
constexpr const char* ReadAction = ErrorAction::ReadSettings;
constexpr const char* WriteAction = ErrorAction::Write;

// Changes only the action, so the path and reason of the failed open or read stay as they were.
Error AsSettingsRead(Error error) {
  error.Action = ReadAction;
  return error;
}

Status WriteRecord(const AtomicReplace& replacement, const ConfigRecord& record) {
  Result<FileDescriptor> file = replacement.OpenForWriting();
  if (!file) return file.Failure();
  std::string bytes(ConfigRecordSize, '\0');
  std::memcpy(bytes.data(), &record, bytes.size());
  if (const std::error_code reason = WriteAll(file.Value().Get(), bytes))
    return Error{WriteAction, replacement.Target(), reason};
  // Sync and Close are checked before the caller commits: some systems report a failed write only
  // there.
  if (const std::error_code reason = file.Value().Sync()) return Error{WriteAction, replacement.Target(), reason};
  if (const std::error_code reason = file.Value().Close()) return Error{WriteAction, replacement.Target(), reason};
  return {};
}
}  // namespace

Result<LoadedSettings> LoadSettings(const std::filesystem::path& settingsFile) {
  Result<FileDescriptor> file = OpenRegularFile(settingsFile);
  if (!file) {
    // Not there, or a part of its path is a file: there is no such file.
    const std::error_code reason = file.Failure().Code;
    if (reason == std::errc::no_such_file_or_directory || reason == std::errc::not_a_directory) {
      return LoadedSettings{};
    }
    return AsSettingsRead(file.Failure());
  }
  const Result<std::string> bytes = ReadUpTo(file.Value(), settingsFile, ConfigRecordSize);
  if (!bytes) return AsSettingsRead(bytes.Failure());
  LoadedSettings loaded{{}, true};
  // ReadUpTo's limit keeps this copy inside the record. A file of 80 bytes fills offsets 0 to 79,
  // up to the third ColourMap entry, and the rest stays zero; an empty file still counts as found.
  std::memcpy(&loaded.Record, bytes.Value().data(), bytes.Value().size());
  return loaded;
}

Result<ConfigRecord> LoadConfig(const std::filesystem::path& settingsFile) {
  Result<LoadedSettings> loaded = LoadSettings(settingsFile);
  if (!loaded) return loaded.Failure();
  return loaded.Value().Record;
}

void DeriveCodes(ConfigRecord& record) {
  for (int pcbColour = 1; pcbColour <= ConfigRecord::PcbColours; ++pcbColour) {
    if (const std::optional<ColourTableRow> row = FindColourRow(record.ColourMap(pcbColour))) {
      record.AnsiMap(pcbColour) = row->AnsiIndex();
    }
  }
  // Red, 4, has colour number 1, which gives the code "31".
  if (const std::optional<ColourTableRow> row = FindColourRow(record.SeparatorAttr)) {
    record.SetSeparatorCode(row->SeparatorCode());
  }
}

Status SaveConfig(ConfigRecord& record, const std::filesystem::path& settingsFile, bool createParent) {
  // Changes the caller's record, even when the save then fails.
  DeriveCodes(record);
  if (createParent) {
    if (const Status made = CreateParentDirectories(settingsFile); !made) return made;
  }
  Result<AtomicReplace> replacement = AtomicReplace::Begin(settingsFile, AtomicReplace::Existing::Optional);
  if (!replacement) return replacement.Failure();
  if (const Status written = WriteRecord(replacement.Value(), record); !written) return written;
  return replacement.Value().Commit();
}

}  // namespace quill

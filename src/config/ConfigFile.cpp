#include "config/ConfigFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/ColourTable.h"
#include "config/QuillPaths.h"

namespace quill {

namespace {

// Closes on scope exit; Close() reports the close's own failure.
class FileDescriptor {
 public:
  explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  int Get() const { return descriptor_; }
  bool Valid() const { return descriptor_ >= 0; }
  // A failed close can mean lost data on some file systems; never retried,
  // since the descriptor is gone either way.
  bool Close() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return ::close(descriptor) == 0;
  }

 private:
  int descriptor_;
};

// Removes the temporary file unless the save got as far as the rename.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (!kept_) ::unlink(path_.c_str());
  }
  const std::string& Path() const { return path_; }
  void Keep() { kept_ = true; }

 private:
  std::string path_;
  bool kept_ = false;
};

bool WriteAll(int descriptor, const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(descriptor, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

SaveResult Failure(const std::filesystem::path& where, int reason) {
  return {false, where.string() + ": " + std::strerror(reason)};
}

// A new file gets what the user's umask allows of 0666, as any editor's
// file would; an existing one keeps its permission bits.
mode_t ModeForSettingsFile(const std::filesystem::path& settingsFile) {
  struct stat status {};
  if (::stat(settingsFile.c_str(), &status) == 0) return status.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void LoadConfig(ConfigRecord& record, const std::filesystem::path& settingsFile) {
  record = ConfigRecord{};
  FileDescriptor file(::open(settingsFile.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.Valid()) return;
  // Read into a buffer first, so a read that fails half-way still leaves
  // the bytes it got and nothing else.
  std::array<std::uint8_t, ConfigRecordSize> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::read(file.Get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    filled += static_cast<std::size_t>(got);
  }
  std::memcpy(&record, bytes.data(), filled);
}

void DeriveCodes(ConfigRecord& record) {
  for (int pcbColour = 1; pcbColour <= ConfigRecord::PcbColours; ++pcbColour) {
    if (const std::optional<ColourTableRow> row = FindColourRow(record.ColourMap(pcbColour))) {
      record.AnsiMap(pcbColour) = row->AnsiIndex;
    }
  }
  if (const std::optional<ColourTableRow> row = FindColourRow(record.SeparatorAttr)) {
    record.SetSeparatorCode(row->SeparatorCode);
  }
}

SaveResult SaveConfig(ConfigRecord& record, const std::filesystem::path& settingsFile, bool createParent) {
  DeriveCodes(record);

  std::string directoryError;
  if (createParent && !EnsureParentDirectory(settingsFile, directoryError)) return {false, directoryError};
  const mode_t mode = ModeForSettingsFile(settingsFile);

  // The new content goes to a file beside the old one and replaces it with
  // a rename, so a crash or a full disk never leaves a short settings file.
  std::string pattern = settingsFile.string() + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  FileDescriptor file(::mkostemp(name.data(), O_CLOEXEC));
  if (!file.Valid()) return Failure(settingsFile.parent_path().empty() ? "." : settingsFile.parent_path(), errno);
  TemporaryFile temporary(name.data());

  std::array<std::uint8_t, ConfigRecordSize> bytes{};
  std::memcpy(bytes.data(), &record, bytes.size());
  if (::fchmod(file.Get(), mode) != 0) return Failure(temporary.Path(), errno);
  if (!WriteAll(file.Get(), bytes.data(), bytes.size())) return Failure(temporary.Path(), errno);
  if (::fsync(file.Get()) != 0) return Failure(temporary.Path(), errno);
  if (!file.Close()) return Failure(temporary.Path(), errno);
  if (::rename(temporary.Path().c_str(), settingsFile.c_str()) != 0) return Failure(settingsFile, errno);
  temporary.Keep();

  // Make the rename itself durable. A directory we may not read, or a file
  // system that cannot sync one (EINVAL), leaves the new file in place all
  // the same, so only a real sync error counts.
  const std::filesystem::path directory = settingsFile.parent_path().empty() ? "." : settingsFile.parent_path();
  FileDescriptor directoryHandle(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directoryHandle.Valid()) return {true, {}};
  if (::fsync(directoryHandle.Get()) != 0 && errno != EINVAL) return Failure(directory, errno);
  if (!directoryHandle.Close()) return Failure(directory, errno);
  return {true, {}};
}

}  // namespace quill

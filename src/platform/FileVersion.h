#pragma once
// What tells one state of a file from another without reading it: which
// file it is (device and inode, or volume and file index), its size and
// the time it was last written, to the nanosecond where the file system
// keeps it. A run compares the list's version as it opened it with the
// one its name shows just before the replacement, so an upload that
// landed meanwhile is not lost.

#include <cstdint>
#include <filesystem>

#include "platform/FileDescriptor.h"
#include "platform/FilePlace.h"
#include "platform/Result.h"

namespace quill {

struct FileVersion {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  std::int64_t Size = 0;
  std::int64_t ModifiedNanoseconds = 0;
  friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

// The open file's version now. The Error's action is "Cannot read".
Result<FileVersion> VersionOf(const FileDescriptor& file, const std::filesystem::path& path);

// The version of the file the place's name stands for now, in its
// directory (a link there is not followed).
Result<FileVersion> VersionAt(const FilePlace& place);

}  // namespace quill

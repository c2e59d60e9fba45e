#pragma once
// Reading files that must be ordinary files. A FIFO, a device or a socket
// under a file's name is refused before anything could wait on it. The
// reads made of ReadBlock are the same on every system, and stand here.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/FileDescriptor.h"
#include "platform/Result.h"

namespace quill {

// What a path names, symbolic links followed: nothing (a dangling link
// too), a regular file, a directory, or something else (a FIFO, a socket,
// a device). Nothing is opened.
enum class FileKind { Missing, Regular, Directory, Other };
FileKind KindOfFile(const std::filesystem::path& path);

inline bool IsRegularFile(const std::filesystem::path& path) { return KindOfFile(path) == FileKind::Regular; }

// path with its last part spelt as the directory holds it: where names
// know no case (Windows), "FILES.BBS" may be stored as "Files.Bbs", and a
// replacement keeps that. path itself where nothing is found.
std::filesystem::path StoredSpelling(const std::filesystem::path& path);

// Opens a regular file for reading without ever blocking on the open; any
// other kind of file fails with FileProblem::NotARegularFile. The Error's
// action is "Cannot read".
Result<FileDescriptor> OpenRegularFile(const std::filesystem::path& path);

// The size of the open file now.
Result<std::int64_t> FileSize(const FileDescriptor& file, const std::filesystem::path& path);

// One read into buffer from the file's current position, sitting out
// interrupted reads: the count of bytes read, 0 at the end of the file.
Result<std::size_t> ReadBlock(const FileDescriptor& file, const std::filesystem::path& path, std::span<char> buffer);

// Up to limit bytes from the file's current position: fewer only at its end.
inline Result<std::string> ReadUpTo(const FileDescriptor& file, const std::filesystem::path& path, std::size_t limit) {
  std::string bytes(limit, '\0');
  std::size_t filled = 0;
  while (filled < limit) {
    const Result<std::size_t> got = ReadBlock(file, path, std::span(bytes).subspan(filled));
    if (!got) return got.Failure();
    if (got.Value() == 0) break;
    filled += got.Value();
  }
  bytes.resize(filled);
  return bytes;
}

// Everything from the file's current position to its end (a pipe's: until
// its writer is done).
inline Result<std::string> ReadToEnd(const FileDescriptor& file, const std::filesystem::path& path) {
  constexpr std::size_t BlockSize = 1 << 20;
  std::string whole;
  for (;;) {
    Result<std::string> block = ReadUpTo(file, path, BlockSize);
    if (!block) return block.Failure();
    whole += block.Value();
    if (block.Value().size() < BlockSize) return whole;
  }
}

// The whole of a regular file, opened as OpenRegularFile does.
inline Result<std::string> ReadWholeFile(const std::filesystem::path& path) {
  Result<FileDescriptor> file = OpenRegularFile(path);
  if (!file) return file.Failure();
  return ReadToEnd(file.Value(), path);
}

}  // namespace quill

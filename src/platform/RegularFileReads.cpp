/*
 * Builds longer reads from ReadBlock: ReadUpTo gathers one block, and ReadWholeFile joins such
 * blocks until one comes back short.
 */
#include "platform/RegularFile.h"

namespace quill {

Result<std::string> ReadUpTo(const FileDescriptor& file, const std::filesystem::path& path, std::size_t limit) {
  std::string bytes(limit, '\0');
  std::size_t filled = 0;
  while (filled < limit) {
    const Result<std::size_t> got = ReadBlock(file, path, std::span(bytes).subspan(filled));
    if (!got) return got.Failure();
    // A read may give less than was asked, so only 0 means the end.
    if (got.Value() == 0) break;
    filled += got.Value();
  }
  // Cuts the unused zero bytes: limit 100 with 30 read leaves 30.
  bytes.resize(filled);
  return bytes;
}

Result<std::string> ReadWholeFile(const std::filesystem::path& path) {
  Result<FileDescriptor> file = OpenRegularFile(path);
  if (!file) return file.Failure();
  constexpr std::size_t BlockSize = 1 << 20;
  std::string whole;
  for (;;) {
    Result<std::string> block = ReadUpTo(file.Value(), path, BlockSize);
    if (!block) return block.Failure();
    whole += block.Value();
    if (block.Value().size() < BlockSize) return whole;
  }
}

}  // namespace quill

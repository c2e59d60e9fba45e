/*
 * Reads a regular file in 1 MiB blocks, dropping what it has on a failure.
 */
#include "platform/RegularFile.h"

namespace quill {

Result<std::string> ReadWholeFile(const std::filesystem::path& path) {
  Result<FileDescriptor> file = OpenRegularFile(path);
  if (!file) return file.Failure();
  constexpr std::size_t BlockSize = 1 << 20;
  std::string whole;
  for (;;) {
    Result<std::string> block = ReadUpTo(file.Value(), path, BlockSize);
    if (!block) return block.Failure();
    whole += block.Value();
    // A file of exactly 1 MiB takes a second, empty block to end.
    if (block.Value().size() < BlockSize) return whole;
  }
}

}  // namespace quill

#pragma once
// A whole file's new bytes, written the one safe way (AtomicReplace: beside
// it, synced, renamed over it): a reader sees the old file or the new one,
// never a part.

#include <filesystem>
#include <span>
#include <string_view>

#include "platform/Result.h"

namespace quill {

// The file is created where it is missing; the Error names it.
Status WriteFileSafely(const std::filesystem::path& file, std::string_view bytes);
// The same for bytes in pieces, one after another, never joined in memory.
Status WriteFileSafely(const std::filesystem::path& file, std::span<const std::string_view> pieces);

}  // namespace quill

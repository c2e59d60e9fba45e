// What a replacement owns and how it is handed on, the same on every system.
#include <utility>

#include "platform/AtomicReplace.h"

namespace quill {

AtomicReplace::AtomicReplace(std::filesystem::path target, std::filesystem::path temporary, FileDescriptor file)
    : target_(std::move(target)), temporary_(std::move(temporary)), file_(std::move(file)) {}

AtomicReplace::AtomicReplace(AtomicReplace&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})),
      file_(std::move(other.file_)),
      directory_(std::move(other.directory_)),
      otherNames_(other.otherNames_) {}

}  // namespace quill

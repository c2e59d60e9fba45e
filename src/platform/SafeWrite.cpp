/*
 * Both overloads run one sequence: begin a replacement, write the pieces in order to its output,
 * sync, close, then commit. The first step that fails returns its Error, so Commit is reached only
 * after all the others succeeded.
 */
#include "platform/SafeWrite.h"

#include "platform/AtomicReplace.h"
#include "platform/WriteAll.h"

namespace quill {

Status WriteFileSafely(const std::filesystem::path& file, std::string_view bytes) {
  return WriteFileSafely(file, std::span<const std::string_view>(&bytes, 1));
}

Status WriteFileSafely(const std::filesystem::path& file, std::span<const std::string_view> pieces) {
  Result<AtomicReplace> replacement = AtomicReplace::Begin(file, AtomicReplace::Existing::Optional);
  if (!replacement) return replacement.Failure();
  Result<FileDescriptor> output = replacement.Value().OpenForWriting();
  if (!output) return output.Failure();
  for (const std::string_view bytes : pieces) {
    if (const std::error_code reason = WriteAll(output.Value().Get(), bytes))
      return Error{ErrorAction::Write, file, reason};
  }
  if (const std::error_code reason = output.Value().Sync()) return Error{ErrorAction::Write, file, reason};
  // Closed by hand, since the descriptor's destructor would drop a late write error and Commit
  // would follow it.
  if (const std::error_code reason = output.Value().Close()) return Error{ErrorAction::Write, file, reason};
  return replacement.Value().Commit();
}

}  // namespace quill

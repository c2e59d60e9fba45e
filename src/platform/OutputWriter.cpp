#include "platform/OutputWriter.h"

#include <utility>

#include "platform/Error.h"
#include "platform/WriteAll.h"

namespace quill {

FileOutput::FileOutput(NativeFile file, std::filesystem::path shownName, std::size_t bufferSize)
    : file_(file), shownName_(std::move(shownName)), bufferSize_(bufferSize) {}

// A failure here has no one left to hear of it.
FileOutput::~FileOutput() { static_cast<void>(Flush()); }

Status FileOutput::Write(std::string_view bytes) {
  if (!failure_.Ok() || bytes.empty()) return failure_;
  // A piece as large as the buffer goes out as it is, not copied first.
  if (pending_.empty() && bytes.size() >= bufferSize_) return WriteNow(bytes);
  pending_ += bytes;
  return pending_.size() < bufferSize_ ? failure_ : Flush();
}

Status FileOutput::Flush() {
  if (!failure_.Ok() || pending_.empty()) return failure_;
  const std::string bytes = std::exchange(pending_, {});
  return WriteNow(bytes);
}

Status FileOutput::WriteNow(std::string_view bytes) {
  if (const std::error_code reason = WriteAll(file_, bytes)) failure_ = Error{ErrorAction::Write, shownName_, reason};
  return failure_;
}

}  // namespace quill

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
  pending_ += bytes;
  if (bufferSize_ == 0) return Flush();
  // Whole buffers go out, as the C library writes them; the rest waits.
  const std::size_t whole = pending_.size() - pending_.size() % bufferSize_;
  if (whole == 0) return failure_;
  const Status written = WriteNow(std::string_view(pending_).substr(0, whole));
  pending_.erase(0, whole);
  return written;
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

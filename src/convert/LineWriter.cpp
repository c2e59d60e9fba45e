/*
 * Buffers a pass's output and writes it to a file in large blocks. The first error is kept in
 * failure_, which stops further writes and is what Written and Finish report.
 */
#include "convert/LineWriter.h"

#include "platform/WriteAll.h"
#include "platform/WriteBack.h"

namespace quill {

LineWriter::LineWriter(FileDescriptor file, std::string action, std::filesystem::path path)
    : buffer_(std::make_unique_for_overwrite<char[]>(BufferCapacity)),
      file_(std::move(file)),
      action_(std::move(action)),
      path_(std::move(path)) {
  EmptyBuffer();
}

Status LineWriter::Written() const {
  if (failure_) return Error{action_, path_, failure_};
  return {};
}

void LineWriter::Overflow(std::string_view bytes) {
  Flush();
  if (failure_) return;
  // More than the buffer holds goes straight out.
  if (bytes.size() >= BufferCapacity) return WriteOut(bytes);
  // The flush emptied the buffer and bytes is shorter than BufferCapacity, so this time it fits.
  Write(bytes);
}

Status LineWriter::Finish(Durability durability) {
  Flush();
  if (!failure_ && durability == Durability::Synced) failure_ = file_.Sync();
  // The file is closed even after a failure, but a close error counts only when nothing failed
  // earlier.
  const std::error_code closeFailure = file_.Close();
  if (!failure_) failure_ = closeFailure;
  if (failure_) MarkFailed();
  return Written();
}

void LineWriter::Flush() {
  if (failure_) return;
  WriteOut(Buffered());
  if (!failure_) EmptyBuffer();
}

void LineWriter::EmptyBuffer() { UseBuffer({buffer_.get(), BufferCapacity}); }

void LineWriter::WriteOut(std::string_view bytes) {
  failure_ = WriteAll(file_.Get(), bytes);
  if (failure_) return MarkFailed();
  bytesWritten_ += static_cast<std::int64_t>(bytes.size());
  // Each hand-over covers just the bytes written since the last one, so no range is started twice.
  if (writeBackEarly_ && bytesWritten_ - handedToDisk_ >= WriteBackStep) {
    StartWriteBack(file_, handedToDisk_, bytesWritten_ - handedToDisk_);
    handedToDisk_ = bytesWritten_;
  }
}

}  // namespace quill

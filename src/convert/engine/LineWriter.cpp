/*
 * Gathers output in a buffer and writes it on the calling thread or, with early write-back, swaps
 * two buffers with a background thread. Settle waits for the write in hand before another starts,
 * which keeps the bytes in order. The first error stays in failure_, and MarkFailed closes the
 * buffer, so later writes end in Overflow and are dropped.
 */
#include "convert/engine/LineWriter.h"

#include <utility>

#include "platform/WriteAll.h"
#include "platform/WriteBack.h"

namespace quill {

LineWriter::LineWriter(NamedFile file, std::string action)
    : buffer_(std::make_unique_for_overwrite<char[]>(BufferCapacity)),
      file_(std::move(file)),
      action_(std::move(action)) {
  EmptyBuffer();
}

Status LineWriter::Written() const {
  if (failure_) return Error{action_, file_.Path, failure_};
  return {};
}

void LineWriter::Overflow(std::string_view bytes) {
  // The first full buffer starts the background, so a short list starts
  // no thread.
  if (writeBackEarly_ && !background_) {
    spare_ = std::make_unique_for_overwrite<char[]>(BufferCapacity);
    background_ = std::make_unique<BackgroundWriter>(file_.Descriptor.Get());
  }
  Flush();
  if (failure_) return;
  // More than the buffer holds goes straight out.
  if (bytes.size() >= BufferCapacity) return WriteOut(bytes);
  // Flush has emptied the buffer and bytes is shorter than it, so this fits and does not come back
  // to Overflow.
  Write(bytes);
}

void LineWriter::StartWriteBackEarly() { writeBackEarly_ = true; }

Status LineWriter::Finish(Durability durability) {
  Flush();
  // Flush may only have handed the last buffer to the thread; sync and close must wait until it is
  // written.
  Settle();
  if (!failure_ && durability == Durability::Synced) failure_ = file_.Descriptor.Sync();
  const std::error_code closeFailure = file_.Descriptor.Close();
  if (!failure_) failure_ = closeFailure;
  if (failure_) MarkFailed();
  return Written();
}

void LineWriter::Flush() {
  if (failure_) return;
  if (!background_) {
    WriteOut(Buffered());
    if (!failure_) EmptyBuffer();
    return;
  }
  Settle();
  if (failure_ || Buffered().empty()) return;
  background_->Start(Buffered());
  inHand_ = Buffered().size();
  // The thread reads the full buffer until Settle has waited for it, so filling goes on in the
  // spare.
  std::swap(buffer_, spare_);
  EmptyBuffer();
}

void LineWriter::Settle() {
  if (!background_ || inHand_ == 0) return;
  const std::error_code failure = background_->Wait();
  const std::size_t written = std::exchange(inHand_, 0);
  if (failure) {
    failure_ = failure;
    return MarkFailed();
  }
  Count(written);
}

void LineWriter::EmptyBuffer() { UseBuffer({buffer_.get(), BufferCapacity}); }

void LineWriter::WriteOut(std::string_view bytes) {
  Settle();
  if (failure_) return;
  failure_ = WriteAll(file_.Descriptor.Get(), bytes);
  if (failure_) return MarkFailed();
  Count(bytes.size());
}

void LineWriter::Count(std::size_t bytes) {
  bytesWritten_ += static_cast<std::int64_t>(bytes);
  // With full buffers of 256 KiB, the step of 8 MiB is reached at every 32nd.
  if (writeBackEarly_ && bytesWritten_ - handedToDisk_ >= WriteBackStep) {
    StartWriteBack(file_.Descriptor, handedToDisk_, bytesWritten_ - handedToDisk_);
    handedToDisk_ = bytesWritten_;
  }
}

}  // namespace quill

/*
 * Passes one block at a time to a writing thread: Start sets busy_, Work clears it after the
 * write, and Wait sleeps until then.
 */
#include "convert/engine/BackgroundWriter.h"

#include "platform/WriteAll.h"

namespace quill {

BackgroundWriter::BackgroundWriter(NativeFile file) : file_(file), thread_([this] { Work(); }) {}

BackgroundWriter::~BackgroundWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void BackgroundWriter::Start(std::string_view bytes) {
  {
    const std::lock_guard lock(mutex_);
    block_ = bytes;
    busy_ = true;
  }
  changed_.notify_all();
}

std::error_code BackgroundWriter::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
  // Taking the failure clears it, so it is reported once.
  return std::exchange(failure_, {});
}

void BackgroundWriter::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return busy_ || stopping_; });
    // Tested before stopping_ matters, so a block already started is still written before the
    // thread ends.
    if (!busy_) return;
    const std::string_view block = block_;
    lock.unlock();
    const std::error_code failure = WriteAll(file_, block);
    lock.lock();
    failure_ = failure;
    busy_ = false;
    changed_.notify_all();
  }
}

}  // namespace quill

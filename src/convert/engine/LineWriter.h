#pragma once
// Writes DOS text lines to a file: every line followed by CR LF, through a
// buffer. The first failure sticks and later writes are dropped, so the
// caller can look after each line or once at Finish.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "convert/engine/BackgroundWriter.h"
#include "convert/engine/LineSink.h"
#include "platform/NamedFile.h"
#include "platform/Result.h"

namespace quill {

class LineWriter final : public LineSink {
 public:
  // A failure is reported as action and the file's path ("Cannot write"
  // the file).
  LineWriter(NamedFile file, std::string action);

  void WriteLine(std::string_view line) {
    Write(line);
    EndLine();
  }
  // The first failure so far.
  Status Written() const override;
  enum class Durability { Buffered, Synced };
  // From now on, every few megabytes written are handed to the disk at
  // once (without waiting), so that a synced Finish has little left to do;
  // and once a buffer has filled, each full one is written on a thread of
  // its own while the next one fills.
  void StartWriteBackEarly();
  // Writes out what is buffered, syncs the file to disk when asked, and
  // closes it.
  Status Finish(Durability durability);
  // The bytes written to the file so far, the buffered ones not counted.
  std::int64_t BytesWritten() const { return bytesWritten_; }

 private:
  static constexpr std::size_t BufferCapacity = 256 * 1024;
  static constexpr std::int64_t WriteBackStep = 8 * 1024 * 1024;
  void Overflow(std::string_view bytes) override;  // flushes first
  void Flush();
  void EmptyBuffer();  // writes start again at its beginning
  void WriteOut(std::string_view bytes);
  void Settle();  // the buffer being written in the background is written
  void Count(std::size_t bytes);

  // Not filled in advance: a writer the kernel copies for never touches it.
  std::unique_ptr<char[]> buffer_;
  NamedFile file_;
  const std::string action_;
  std::error_code failure_;
  std::int64_t bytesWritten_ = 0;
  std::int64_t handedToDisk_ = 0;
  bool writeBackEarly_ = false;
  // With early write-back: the buffer the background writes while the
  // other one fills, and the thread that writes it (on the heap, so that
  // the writer may move); the bytes it has in hand.
  std::unique_ptr<char[]> spare_;
  std::size_t inHand_ = 0;
  std::unique_ptr<BackgroundWriter> background_;  // last: it ends before the buffers go
};

}  // namespace quill

#pragma once
// Where the program's printed output goes: standard output and standard
// error, or a test's memory. A failed write is the Error with the system's
// reason, so a closed pipe or a full disk ends a mode with exit code 1.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/FileDescriptor.h"
#include "platform/Result.h"

namespace quill {

class OutputWriter {
 public:
  OutputWriter() = default;
  OutputWriter(const OutputWriter&) = delete;
  OutputWriter& operator=(const OutputWriter&) = delete;
  virtual ~OutputWriter() = default;

  // May keep the bytes until Flush. After a failure every later call
  // fails with the same Error: nothing is written past a gap.
  virtual Status Write(std::string_view bytes) = 0;
  virtual Status Flush() = 0;
};

// An open file the writer does not own, written through WriteAll. Bytes
// go out in whole buffers of bufferSize (0: each Write at once); what is
// left is written by Flush and by the destructor.
class FileOutput final : public OutputWriter {
 public:
  FileOutput(NativeFile file, std::filesystem::path shownName, std::size_t bufferSize);
  ~FileOutput() override;

  Status Write(std::string_view bytes) override;
  Status Flush() override;

 private:
  Status WriteNow(std::string_view bytes);

  NativeFile file_;
  std::filesystem::path shownName_;  // the Error's path: "standard output"
  std::size_t bufferSize_;
  std::string pending_;
  Status failure_;
};

// The C library's own buffer for a pipe or a file: the writes a reader
// sees are the ones it saw before.
inline constexpr std::size_t StandardOutputBuffer = 4096;

// Standard output takes bytes as they are (a list, a page), in large
// writes; the caller flushes before anything else writes to it. A Windows
// console is given them in its own characters, as standard error is.
std::unique_ptr<OutputWriter> OpenStandardOutput();

// Standard error takes text lines, each written at once: on Windows their
// LF ends become CR LF and a console is given them in its own characters
// (UTF-16), so a name in any script shows as it is.
std::unique_ptr<OutputWriter> OpenStandardError();

}  // namespace quill

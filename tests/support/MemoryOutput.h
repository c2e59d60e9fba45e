#pragma once
// An output that keeps what the program writes, for tests; it can be made
// to fail as a closed pipe or a full disk would.

#include <string>
#include <string_view>
#include <system_error>

#include "platform/Error.h"
#include "platform/OutputWriter.h"

namespace quill::test_support {

class MemoryOutput final : public OutputWriter {
 public:
  Status Write(std::string_view bytes) override {
    if (!failure_.Ok()) return failure_;
    text_ += bytes;
    return {};
  }
  Status Flush() override {
    if (failure_.Ok()) flushed_ = text_.size();
    return failure_;
  }

  // Every write from now on fails with reason.
  void FailWith(std::error_code reason) { failure_ = Error{ErrorAction::Write, "memory", reason}; }
  void Clear() {
    text_.clear();
    flushed_ = 0;
  }
  // All that was written, and how much of it had been flushed.
  const std::string& Text() const { return text_; }
  std::size_t Flushed() const { return flushed_; }

 private:
  std::string text_;
  std::size_t flushed_ = 0;
  Status failure_;
};

}  // namespace quill::test_support

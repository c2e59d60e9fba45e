#pragma once
// Where a pass writes what its rule produces: bytes of the line in hand,
// then the line's end. Every line written ends with CR LF.

#include <string>
#include <string_view>

#include "platform/Result.h"

namespace quill {

class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void Write(std::string_view bytes) = 0;
  virtual void EndLine() = 0;
  // The first failure of a write so far: later writes are dropped, and the
  // pass stops at the end of the line.
  virtual Status Written() const { return {}; }
};

inline constexpr std::string_view DosLineEnd = "\r\n";

// Collects the lines in memory, each followed by CR LF.
class StringSink final : public LineSink {
 public:
  explicit StringSink(std::string& into) : into_(into) {}
  void Write(std::string_view bytes) override { into_.append(bytes); }
  void EndLine() override { into_.append(DosLineEnd); }

 private:
  std::string& into_;
};

}  // namespace quill

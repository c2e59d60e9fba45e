#pragma once
// Two line rules run one after the other in one pass: what the first
// writes for a piece of the list is handed, line by line, to the second,
// which writes to the pass's sink. So a pcb run reads the list once and
// writes its result once, and the colour rule sees exactly the lines the
// separator rule wrote.

#include <cstddef>
#include <memory>
#include <string_view>

#include "convert/LineSink.h"
#include "convert/LineStream.h"

namespace quill {

class ChainedStream final : public LineStream {
 public:
  // Both rules stay the caller's.
  ChainedStream(LineStream& first, LineStream& second);
  void Feed(std::string_view piece, bool endsLine, LineSink& out) override;

 private:
  // Collects what the first rule writes; each line end in it (every line
  // a rule writes ends with CR LF, and no rule writes a CR of its own)
  // ends a line for the second rule.
  class Between final : public LineSink {
   public:
    explicit Between(LineStream& second);
    // Where the second rule writes while the next piece is fed.
    void Into(LineSink& out) { out_ = &out; }
    // Everything collected so far to the second rule, a line cut short
    // at the end as a piece of it.
    void HandOn();

   private:
    static constexpr std::size_t Capacity = 64 * 1024;
    void Overflow(std::string_view bytes) override;
    void Split(std::string_view bytes);

    std::unique_ptr<char[]> buffer_;
    LineStream& second_;
    LineSink* out_ = nullptr;    // the pass's sink, while a piece is fed
    bool skipLineFeed_ = false;  // the last bytes handed on ended at the CR of a CR LF
  };

  LineStream& first_;
  Between between_;
};

}  // namespace quill

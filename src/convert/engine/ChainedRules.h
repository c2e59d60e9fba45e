#pragma once
// Two line rules run one after the other in one pass, so a pcb run reads
// the list once and writes its result once: what the first rule writes is
// collected, and handed a buffer at a time (and at the end), line by
// line, to the second, which writes to the pass's sink. The second rule
// sees exactly the lines the first one wrote.

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "convert/engine/LineRule.h"
#include "convert/engine/LineSink.h"

namespace quill {

class ChainedRules final : public LineRule {
 public:
  // Both rules stay the caller's. Where the second rule writes every line
  // that lacks a certain byte as it is (the colour rule: a line without
  // "@" holds no code), passThrough names that byte, and such lines go
  // straight to the sink, many at once.
  ChainedRules(LineRule& first, LineRule& second, std::optional<char> passThrough = std::nullopt);
  void Feed(std::string_view piece, bool endsLine, LineSink& out) override;
  std::size_t FeedLines(std::span<const std::string_view> lines, LineSink& out) override;
  void Finish(LineSink& out) override;

 private:
  // Collects what the first rule writes. Each CR in it ends a line for
  // the second rule: every line a rule writes ends with CR LF, written
  // whole, and no rule writes a CR of its own.
  class Between final : public LineSink {
   public:
    Between(LineRule& second, std::optional<char> passThrough);
    // Where the second rule writes from now on.
    void Into(LineSink& out) { out_ = &out; }
    // Everything collected so far to the second rule, a line cut short
    // at the end as a piece of it.
    void HandOn();

   private:
    static constexpr std::size_t Capacity = 64 * 1024;
    void Overflow(std::string_view bytes) override;
    void Split(std::string_view bytes);
    // The whole lines at the start of bytes that lack the pass-through
    // byte and end in CR LF: how many bytes they take.
    std::size_t PassingLines(std::string_view bytes) const;

    std::unique_ptr<char[]> buffer_;
    LineRule& second_;
    const std::optional<char> passThrough_;
    LineSink* out_ = nullptr;    // the pass's sink
    bool atLineStart_ = true;    // the second rule has been fed no part of the current line
    bool skipLineFeed_ = false;  // the last bytes handed on ended at the CR of a CR LF
  };

  LineRule& first_;
  LineRule& second_;
  Between between_;
};

}  // namespace quill

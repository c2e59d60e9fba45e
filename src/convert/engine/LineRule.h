#pragma once
// A pass over a list: every line, piece by piece as the reader hands it
// out, through a line rule into a sink. The rules decide from the first
// bytes of a line and copy or drop the rest, so no line is ever held whole.

#include <cstddef>
#include <span>
#include <string_view>

#include "convert/engine/LineReader.h"
#include "convert/engine/LineSink.h"
#include "platform/Result.h"

namespace quill {

// A line rule fed in pieces: the pieces of one line in order, the last
// with endsLine set (it may be empty), then the next line's.
class LineRule {
 public:
  virtual ~LineRule() = default;
  virtual void Feed(std::string_view piece, bool endsLine, LineSink& out) = 0;
  // Whole lines, as Feed takes each in one piece; stops after the line in
  // which out failed. How many lines it took.
  virtual std::size_t FeedLines(std::span<const std::string_view> lines, LineSink& out);
  // After the last line: writes what the rule still holds.
  virtual void Finish(LineSink& /*out*/) {}
};

// What the run does beside the rule: look for Ctrl-Break before each
// read, count the bytes read, step the meter after each line's output.
class PassProgress {
 public:
  virtual ~PassProgress() = default;
  virtual void BeforeRead() {}
  virtual void Read(std::size_t /*bytes*/) {}
  virtual void LineDone() {}
};

// Reads a line first and tests for the end after, so an empty file is one
// empty line, and finishes the rule at the end. Stops at the first failed
// read, or after the line in which the sink's first write failed.
Status StreamLines(LineReader& reader, LineRule& rule, LineSink& out, PassProgress& progress);

}  // namespace quill

#include "convert/engine/LineRule.h"

namespace quill {

std::size_t LineRule::FeedLines(std::span<const std::string_view> lines, LineSink& out) {
  std::size_t fed = 0;
  while (fed < lines.size() && !out.Failed()) Feed(lines[fed++], true, out);
  return fed;
}

Status StreamLines(LineReader& reader, LineRule& rule, LineSink& out, PassProgress& progress) {
  // Whole lines come many at once; a line that runs past its block, and
  // the end of the list, come in pieces.
  bool atLineStart = true;
  for (;;) {
    progress.BeforeRead();
    const std::span<const std::string_view> lines =
        atLineStart ? reader.ReadLines() : std::span<const std::string_view>{};
    if (!lines.empty()) {
      const std::size_t fed = rule.FeedLines(lines, out);
      for (std::size_t line = 0; line < fed; ++line) {
        // Ctrl-Break is looked for once a line, as where each line is a read.
        if (line > 0) progress.BeforeRead();
        progress.Read(lines[line].size());
        progress.LineDone();
      }
      if (out.Failed()) return out.Written();
    } else {
      const Result<LinePiece> piece = reader.ReadPiece();
      if (!piece) return piece.Failure();
      const LinePiece& got = piece.Value();
      progress.Read(got.Bytes.size());
      rule.Feed(got.Bytes, got.EndsLine, out);
      atLineStart = got.EndsLine;
      if (!got.EndsLine) continue;
      progress.LineDone();
      if (out.Failed()) return out.Written();
    }
    const Result<bool> atEnd = reader.AtEnd();
    if (!atEnd) return atEnd.Failure();
    if (atEnd.Value()) {
      rule.Finish(out);
      return out.Written();
    }
  }
}

}  // namespace quill

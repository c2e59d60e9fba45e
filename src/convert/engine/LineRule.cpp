/*
 * Drives a pass from reader through rule to sink, stopping at the list's end or the first failure.
 */
#include "convert/engine/LineRule.h"

namespace quill {

Status StreamLines(LineReader& reader, LineRule& rule, LineSink& out, PassProgress& progress) {
  for (;;) {
    progress.BeforeRead();
    const Result<LinePiece> piece = reader.ReadPiece();
    if (!piece) return piece.Failure();
    const LinePiece& got = piece.Value();
    progress.Read(got.Bytes.size());
    rule.Feed(got.Bytes, got.EndsLine, out);
    if (!got.EndsLine) continue;
    progress.LineDone();
    if (out.Failed()) return out.Written();
    const Result<bool> atEnd = reader.AtEnd();
    if (!atEnd) return atEnd.Failure();
    if (atEnd.Value()) {
      // Reached only when the list has ended: after a failed read or write the rule keeps what it
      // holds.
      rule.Finish(out);
      return out.Written();
    }
  }
}

}  // namespace quill

/*
 * Feeds a reader's pieces to a rule until the input ends or fails.
 */
#include "convert/LineStream.h"

namespace quill {

int StreamLines(LineReader& reader, LineStream& rule, LineSink& out, PassProgress& progress) {
  LinePiece piece;
  // Reading before asking AtEnd gives an empty input one empty line.
  do {
    progress.BeforeRead();
    if (!reader.ReadPiece(piece)) return reader.Error();
    progress.Read(piece.Bytes.size());
    rule.Feed(piece.Bytes, piece.EndsLine, out);
    if (piece.EndsLine) progress.LineDone();
  } while (!piece.EndsLine || !reader.AtEnd());
  return reader.Error();
}

}  // namespace quill

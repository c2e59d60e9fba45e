#pragma once
// Reads a DOS or Unix text file line by line: a line ends at CR LF, at a CR
// alone or at an LF alone, and the file ends at its last byte or at the
// first Ctrl-Z. Lists that an upload script appended LF lines to, or that
// went through an editor that adds CR LF to a Unix file, mix all three.
// What follows a Ctrl-Z is no line of the list, but it is the sysop's (a
// SAUCE record, a list appended with copy /b): CopyTail hands it on.
//
// A line comes in pieces, each at most a block of the source, so a line
// of any length passes through in bounded memory.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "convert/engine/BlockSource.h"
#include "convert/engine/LineSink.h"
#include "platform/Result.h"
#include "screen/ControlBytes.h"

namespace quill {

// Bytes of the current line (its end left out), and whether the line ends
// after them.
struct LinePiece {
  std::string_view Bytes;
  bool EndsLine = false;
};

class LineReader {
 public:
  explicit LineReader(BlockSource& source);

  // The next piece of the current line; it views the source's block until
  // the next call. A line's last piece may be empty. The caller reads
  // first and asks AtEnd after each line, so an empty file yields one
  // empty line.
  Result<LinePiece> ReadPiece();
  // The next lines, as many as lie whole in the block at hand (up to a
  // few hundred), each without its end; they view the block until the
  // next call. None where the next line is not whole there, or at the end
  // or a failure: ReadPiece goes on from there and says which.
  std::span<const std::string_view> ReadLines();
  // The next line whole, for short files.
  Result<std::string> ReadLine();
  // Once AtEnd: where the list ended at a Ctrl-Z that more bytes follow,
  // writes the Ctrl-Z and all of them, as they are, block by block; nothing
  // when no byte follows it (a DOS editor's end mark) or there was none.
  Status CopyTail(LineSink& out);
  // No byte is left, or the next byte is Ctrl-Z.
  Result<bool> AtEnd() {
    // Asked after every line, and the next byte is nearly always at hand.
    if (!skipLineFeed_ && position_ < block_.size()) return block_[position_] == EndOfText;
    return AtEndAfterBlock();
  }

 private:
  // Ctrl-Z: nothing from here on belongs to the file.
  static constexpr char EndOfText = static_cast<char>(ControlByte::EndOfFile);

  Result<bool> AtEndAfterBlock();  // the next byte may be in the next block, or nowhere
  bool HaveByte();                 // false at the end of the file or on an error (kept in failure_)
  // Where the next byte of this kind stands in the block (its size when
  // there is none), looked for again only once the reading has passed it.
  std::size_t NextOf(std::size_t& cached, char byte) const;

  static constexpr std::size_t MostLinesRead = 512;

  BlockSource& source_;
  std::array<std::string_view, MostLinesRead> lines_;
  std::string_view block_;
  std::size_t position_ = 0;
  std::size_t nextCarriageReturn_ = 0;
  std::size_t nextEndOfText_ = 0;
  bool skipLineFeed_ = false;  // the last line ended at a CR: an LF right after belongs to it
  bool exhausted_ = false;
  bool stopped_ = false;  // at a Ctrl-Z
  std::optional<Error> failure_;
};

}  // namespace quill

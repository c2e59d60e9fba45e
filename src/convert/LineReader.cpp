#include "convert/LineReader.h"

#include <algorithm>
#include <cstring>

namespace quill {
namespace {

constexpr char CarriageReturn = '\x0D';
constexpr char LineFeed = '\x0A';
constexpr char EndOfText = '\x1A';  // Ctrl-Z: nothing from here on belongs to the file

}  // namespace

LineReader::LineReader(BlockSource& source) : source_(source) {}

bool LineReader::HaveByte() {
  while (position_ == block_.size()) {
    if (exhausted_ || !source_.Next(block_)) {
      exhausted_ = true;
      block_ = {};
      position_ = 0;
      return false;
    }
    position_ = 0;
    nextCarriageReturn_ = nextEndOfText_ = 0;
  }
  return true;
}

// memchr finds each kind fast; remembering where it found one keeps a long
// block of LF lines from being searched again for a CR it lacks.
std::size_t LineReader::NextOf(std::size_t& cached, char byte) const {
  if (cached < position_ || (cached == position_ && block_[cached] != byte)) {
    const void* const found = std::memchr(block_.data() + position_, byte, block_.size() - position_);
    cached = found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - block_.data()) : block_.size();
  }
  return cached;
}

bool LineReader::ReadPiece(LinePiece& piece) {
  for (;;) {
    if (stopped_ || !HaveByte()) {
      piece = LinePiece{{}, true};
      return Error() == 0;
    }
    if (skipLineFeed_) {
      skipLineFeed_ = false;
      if (block_[position_] == LineFeed) {
        ++position_;
        continue;
      }
    }
    // An LF counts only before the next CR: after one it is the CR's, or
    // it ends a later line that is looked for again then.
    const std::size_t limit = std::min(NextOf(nextCarriageReturn_, CarriageReturn), NextOf(nextEndOfText_, EndOfText));
    const void* const lineFeed = std::memchr(block_.data() + position_, LineFeed, limit - position_);
    const std::size_t stop = lineFeed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - block_.data()) : limit;
    piece.Bytes = block_.substr(position_, stop - position_);
    piece.EndsLine = stop < block_.size();
    position_ = stop;
    if (piece.EndsLine) {
      const char end = block_[stop];
      // A Ctrl-Z stays in place: no later read passes it.
      if (end == EndOfText) {
        stopped_ = true;
      } else {
        ++position_;
        skipLineFeed_ = end == CarriageReturn;
      }
    }
    return true;
  }
}

bool LineReader::ReadLine(std::string& line) {
  line.clear();
  LinePiece piece;
  do {
    if (!ReadPiece(piece)) return false;
    line.append(piece.Bytes);
  } while (!piece.EndsLine);
  return true;
}

bool LineReader::AtEnd() {
  if (stopped_ || !HaveByte()) return true;
  if (skipLineFeed_ && block_[position_] == LineFeed) {
    skipLineFeed_ = false;
    ++position_;
    if (!HaveByte()) return true;
  }
  return block_[position_] == EndOfText;
}

}  // namespace quill

#include "convert/engine/LineReader.h"

#include <algorithm>
#include <cstring>

#include "convert/engine/LineEnds.h"

namespace quill {

LineReader::LineReader(BlockSource& source) : source_(source) {}

bool LineReader::HaveByte() {
  while (position_ == block_.size()) {
    if (exhausted_) return false;
    const Result<std::string_view> next = source_.Next();
    if (!next) failure_ = next.Failure();
    if (!next || next.Value().empty()) {
      exhausted_ = true;
      block_ = {};
      position_ = 0;
      return false;
    }
    block_ = next.Value();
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
    cached =
        found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - block_.data()) : block_.size();
  }
  return cached;
}

Result<LinePiece> LineReader::ReadPiece() {
  for (;;) {
    if (stopped_ || !HaveByte()) {
      if (failure_) return *failure_;
      return LinePiece{{}, true};
    }
    if (skipLineFeed_) {
      skipLineFeed_ = false;
      if (block_[position_] == LineFeedChar) {
        ++position_;
        continue;
      }
    }
    // An LF counts only before the next CR: after one it is the CR's, or
    // it ends a later line that is looked for again then.
    const std::size_t limit =
        std::min(NextOf(nextCarriageReturn_, CarriageReturnChar), NextOf(nextEndOfText_, EndOfText));
    const void* const lineFeed = std::memchr(block_.data() + position_, LineFeedChar, limit - position_);
    const std::size_t stop =
        lineFeed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lineFeed) - block_.data()) : limit;
    const LinePiece piece{block_.substr(position_, stop - position_), stop < block_.size()};
    position_ = stop;
    if (piece.EndsLine) {
      const char end = block_[stop];
      // A Ctrl-Z stays in place: no later read passes it.
      if (end == EndOfText) {
        stopped_ = true;
      } else {
        ++position_;
        // The LF of a CR LF goes with its line: here when this block holds
        // it, on the next read when the block ends at the CR.
        if (end == CarriageReturnChar) {
          skipLineFeed_ = position_ == block_.size();
          if (!skipLineFeed_ && block_[position_] == LineFeedChar) ++position_;
        }
      }
    }
    return piece;
  }
}

std::span<const std::string_view> LineReader::ReadLines() {
  if (stopped_ || !HaveByte()) return {};
  if (skipLineFeed_) {
    skipLineFeed_ = false;
    if (block_[position_] == LineFeedChar && (++position_ == block_.size())) return {};
  }
  std::size_t count = 0;
  while (count < lines_.size()) {
    const std::size_t end = FindLineEnd(block_, position_);
    if (end == block_.size()) break;  // the line goes on in the next block
    const char byte = block_[end];
    // A Ctrl-Z after a line's end starts no line: AtEnd sees it.
    if (byte == EndOfText && end == position_ && count > 0) break;
    lines_[count++] = block_.substr(position_, end - position_);
    position_ = end;
    if (byte == EndOfText) {
      stopped_ = true;  // and the Ctrl-Z stays in place, as ReadPiece leaves it
      break;
    }
    ++position_;
    if (byte == CarriageReturnChar) {
      if (position_ == block_.size()) {
        skipLineFeed_ = true;
        break;
      }
      if (block_[position_] == LineFeedChar) ++position_;
    }
  }
  return {lines_.data(), count};
}

Result<std::string> LineReader::ReadLine() {
  std::string line;
  for (;;) {
    const Result<LinePiece> piece = ReadPiece();
    if (!piece) return piece.Failure();
    line.append(piece.Value().Bytes);
    if (piece.Value().EndsLine) return line;
  }
}

Result<bool> LineReader::AtEndAfterBlock() {
  const auto end = [this]() -> Result<bool> {
    if (failure_) return *failure_;
    return true;
  };
  if (stopped_ || !HaveByte()) return end();
  if (skipLineFeed_ && block_[position_] == LineFeedChar) {
    skipLineFeed_ = false;
    ++position_;
    if (!HaveByte()) return end();
  }
  return block_[position_] == EndOfText;
}

Status LineReader::CopyTail(LineSink& out) {
  if (!failure_ && HaveByte() && block_[position_] == EndOfText) {
    std::string_view block = block_.substr(position_);
    exhausted_ = true;
    // A Ctrl-Z at the end of its block: only the next block tells whether
    // it is the file's last byte (the next read reuses the block's memory,
    // so the Ctrl-Z is written from here).
    static constexpr std::string_view LoneEndOfText{&EndOfText, 1};
    bool more = true;
    if (block.size() == 1) {
      const Result<std::string_view> next = source_.Next();
      if (!next) return next.Failure();
      block = next.Value();
      more = !block.empty();
      if (more) out.Write(LoneEndOfText);
    }
    while (more) {
      out.Write(block);
      const Result<std::string_view> next = source_.Next();
      if (!next) return next.Failure();
      block = next.Value();
      more = !block.empty();
    }
    block_ = {};
    position_ = 0;
  }
  if (failure_) return *failure_;
  return out.Written();
}

}  // namespace quill

/*
 * The first rule writes into between_, which cuts the bytes at each CR and feeds them to the
 * second rule. HandOn empties it before Feed returns, and Overflow does so earlier when the buffer
 * fills, so the order of the bytes holds.
 */
#include "convert/ChainedStream.h"

#include <cstring>

namespace quill {

ChainedStream::ChainedStream(LineStream& first, LineStream& second) : first_(first), between_(second) {}

void ChainedStream::Feed(std::string_view piece, bool endsLine, LineSink& out) {
  between_.Into(out);
  first_.Feed(piece, endsLine, between_);
  between_.HandOn();
}

ChainedStream::Between::Between(LineStream& second)
    : buffer_(std::make_unique_for_overwrite<char[]>(Capacity)), second_(second) {
  UseBuffer({buffer_.get(), Capacity});
}

void ChainedStream::Between::HandOn() {
  Split(Buffered());
  UseBuffer({buffer_.get(), Capacity});
}

void ChainedStream::Between::Overflow(std::string_view bytes) {
  Split(Buffered());
  UseBuffer({buffer_.get(), Capacity});
  // The buffer is already emptied here, so a large write can skip it and still keep its place.
  if (bytes.size() >= Capacity) return Split(bytes);
  Write(bytes);
}

void ChainedStream::Between::Split(std::string_view bytes) {
  // The CR already ended the line, so its LF, arriving later, must not open the next: "ab\r" then
  // "\ncd" feeds "ab" as a whole line and "cd" as a piece.
  if (skipLineFeed_ && !bytes.empty()) {
    skipLineFeed_ = false;
    if (bytes.front() == '\n') bytes.remove_prefix(1);
  }
  while (!bytes.empty()) {
    const void* const found = std::memchr(bytes.data(), '\r', bytes.size());
    if (found == nullptr) {
      second_.Feed(bytes, false, *out_);
      return;
    }
    const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
    second_.Feed(bytes.substr(0, end), true, *out_);
    bytes.remove_prefix(end + 1);
    if (bytes.empty()) {
      skipLineFeed_ = true;
    } else if (bytes.front() == '\n') {
      bytes.remove_prefix(1);
    }
  }
}

}  // namespace quill

/*
 * Runs two line rules as one: what the first writes gathers in the buffer of Between, which cuts
 * it into lines again and feeds them to the second, whose output goes to the caller's sink. Text
 * may wait in that buffer from one call to the next, so Finish has to come last to bring it out.
 */
#include "convert/engine/ChainedRules.h"

#include <cstring>

namespace quill {

ChainedRules::ChainedRules(LineRule& first, LineRule& second, std::optional<char> passThrough)
    : first_(first), second_(second), between_(second, passThrough) {}

void ChainedRules::Feed(std::string_view piece, bool endsLine, LineSink& out) {
  between_.Into(out);
  first_.Feed(piece, endsLine, between_);
}

std::size_t ChainedRules::FeedLines(std::span<const std::string_view> lines, LineSink& out) {
  between_.Into(out);
  return first_.FeedLines(lines, between_);
}

void ChainedRules::Finish(LineSink& out) {
  between_.Into(out);
  first_.Finish(between_);
  // The first rule's last lines must reach the second before that one is finished.
  between_.HandOn();
  second_.Finish(out);
}

ChainedRules::Between::Between(LineRule& second, std::optional<char> passThrough)
    : buffer_(std::make_unique_for_overwrite<char[]>(Capacity)), second_(second), passThrough_(passThrough) {
  UseBuffer({buffer_.get(), Capacity});
}

void ChainedRules::Between::HandOn() {
  Split(Buffered());
  UseBuffer({buffer_.get(), Capacity});
}

void ChainedRules::Between::Overflow(std::string_view bytes) {
  HandOn();
  // Nothing more goes out, and the first rule stops after this line.
  if (out_->Failed()) return MarkFailed();
  // Split where they are, without a copy; anything shorter fits the buffer just emptied.
  if (bytes.size() >= Capacity) return Split(bytes);
  Write(bytes);
}

std::size_t ChainedRules::Between::PassingLines(std::string_view bytes) const {
  // With Q as the byte, "ab CR LF cQ CR LF" gives stop 5 and lastEnd 2, so the first 4 bytes pass.
  const std::size_t stop = bytes.find(*passThrough_);
  // Back to the end of the last whole line before the byte (or before the end).
  const std::size_t lastEnd = bytes.rfind(CarriageReturnChar, stop == std::string_view::npos ? bytes.size() - 1 : stop);
  if (lastEnd == std::string_view::npos) return 0;
  // A CR with its LF in the next buffer goes the usual way.
  if (lastEnd + 1 == bytes.size() || bytes[lastEnd + 1] != LineFeedChar) return 0;
  return lastEnd + 2;
}

void ChainedRules::Between::Split(std::string_view bytes) {
  if (skipLineFeed_ && !bytes.empty()) {
    skipLineFeed_ = false;
    if (bytes.front() == LineFeedChar) bytes.remove_prefix(1);
  }
  while (!bytes.empty()) {
    // Only at a line's start, since a line the second rule has begun must go on to it. Lines
    // passed here never reach that rule, so it must be one that would leave them unchanged.
    if (passThrough_ && atLineStart_) {
      if (const std::size_t passing = PassingLines(bytes); passing > 0) {
        out_->Write(bytes.substr(0, passing));
        bytes.remove_prefix(passing);
        continue;
      }
    }
    const void* const found = std::memchr(bytes.data(), CarriageReturnChar, bytes.size());
    if (found == nullptr) {
      second_.Feed(bytes, false, *out_);
      atLineStart_ = false;
      return;
    }
    const auto end = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
    second_.Feed(bytes.substr(0, end), true, *out_);
    atLineStart_ = true;
    bytes.remove_prefix(end + 1);
    if (bytes.empty()) {
      // The LF may open the next buffer, where it would otherwise count as the next line's first
      // byte.
      skipLineFeed_ = true;
    } else if (bytes.front() == LineFeedChar) {
      bytes.remove_prefix(1);
    }
  }
}

}  // namespace quill

/*
 * Rewrites LF line ends for text output and finds where a piece of UTF-8 may be cut. The
 * translator keeps its CR flag between calls, so pieces must pass through one object in order.
 */
#include "platform/TextLines.h"

namespace quill {

std::string LineEndTranslator::Translate(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (const char byte : text) {
    if (byte == '\n' && !afterCr_) {
      out += lineEnd_;
    } else {
      out += byte;
    }
    afterCr_ = byte == '\r';
  }
  return out;
}

std::string WithTextLineEnds(std::string_view text) {
  if (TextLineEnd == "\n") return std::string(text);
  return LineEndTranslator(TextLineEnd).Translate(text);
}

std::size_t WholeUtf8Prefix(std::string_view text) {
  // Looks back over the continuation bytes (10xxxxxx) to the lead byte of
  // the last character.
  std::size_t start = text.size();
  int continuations = 0;
  while (start > 0 && continuations < 3 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) {
    --start;
    ++continuations;
  }
  if (start == 0) return text.size();
  const auto lead = static_cast<unsigned char>(text[start - 1]);
  const int length = lead >= 0xF8 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  // Too few continuation bytes: the cut falls before the lead byte. 'a' E2 82 has one where E2
  // needs two, so 1 is returned.
  if (length > 1 && continuations < length - 1) return start - 1;
  return text.size();
}

}  // namespace quill

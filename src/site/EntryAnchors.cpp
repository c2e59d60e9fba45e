/*
 * Turns an entry's name bytes into a page anchor: percent-encoding first, then the UniqueNames
 * member sets repeats apart, so one EntryAnchors has to serve the whole page.
 */
#include "site/EntryAnchors.h"

namespace quill {

namespace {

bool IsUnreserved(char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-' ||
         byte == '.' || byte == '_' || byte == '~';
}

}  // namespace

std::string PercentEncoded(std::string_view bytes) {
  static constexpr std::string_view Digits = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(bytes.size());
  for (const char byte : bytes) {
    if (IsUnreserved(byte)) {
      encoded += byte;
      continue;
    }
    // A plain char may be negative and index outside Digits; as unsigned, byte FAh gives "%FA".
    const auto value = static_cast<unsigned char>(byte);
    encoded += '%';
    encoded += Digits[value >> 4];
    encoded += Digits[value & 15];
  }
  return encoded;
}

std::string EntryAnchors::Next(std::string_view name) {
  return names_.Take(name.empty() ? std::string("entry") : PercentEncoded(name));
}

}  // namespace quill

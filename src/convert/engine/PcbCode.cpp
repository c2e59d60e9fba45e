/*
 * Tells colour codes from plain text, both for a whole code and for one cut off where a piece
 * ends.
 */
#include "convert/engine/PcbCode.h"

namespace quill {

namespace {

// Capitals only, unlike HexValue: "@X1f" is a code, "@Xf1" is text.
bool IsBackgroundDigit(char byte) { return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'F'); }

std::optional<int> HexValue(char byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  return std::nullopt;
}

}  // namespace

std::optional<int> PcbCodeColour(std::string_view bytes) {
  if (bytes.size() < PcbCodeLength || bytes[0] != '@' || bytes[1] != 'X' || !IsBackgroundDigit(bytes[2]))
    return std::nullopt;
  const std::optional<int> colour = HexValue(bytes[3]);
  if (!colour) return std::nullopt;
  // "@X1a" gives 10, "@X00" gives 1.
  return *colour == 0 ? 1 : *colour;
}

// Tests just the bytes that are there: "@X1" may still become a code, "@XM" cannot, and with four
// bytes PcbCodeColour decides.
bool MayBeginPcbCode(std::string_view bytes) {
  if (bytes.empty() || bytes[0] != '@') return false;
  if (bytes.size() >= 2 && bytes[1] != 'X') return false;
  if (bytes.size() >= 3 && !IsBackgroundDigit(bytes[2])) return false;
  if (bytes.size() >= PcbCodeLength) return PcbCodeColour(bytes).has_value();
  return true;
}

}  // namespace quill

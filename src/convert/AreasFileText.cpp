/*
 * Turns the raw bytes of an areas file into text for line splitting: a leading byte order mark
 * picks the decoding and is dropped, and UTF-16 becomes UTF-8.
 */
#include "convert/AreasFileText.h"

#include <cstdint>

#include "text/Utf8.h"

namespace quill {

namespace {

constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view LittleEndianMark = "\xFF\xFE";
constexpr std::string_view BigEndianMark = "\xFE\xFF";
constexpr char32_t Replacement = 0xFFFD;

bool IsHighSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(std::uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

std::string FromUtf16(std::string_view units, bool bigEndian) {
  // Checks no bounds: at + 1 must lie inside units.
  const auto unitAt = [&](std::size_t at) -> std::uint32_t {
    const auto first = static_cast<std::uint8_t>(units[at]);
    const auto second = static_cast<std::uint8_t>(units[at + 1]);
    return bigEndian ? (first << 8 | second) : (second << 8 | first);
  };
  std::string text;
  text.reserve(units.size());
  std::size_t at = 0;
  for (; at + 1 < units.size(); at += 2) {
    const std::uint32_t unit = unitAt(at);
    if (IsHighSurrogate(unit) && at + 3 < units.size() && IsLowSurrogate(unitAt(at + 2))) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; the extra step skips the low half.
      AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (unitAt(at + 2) - 0xDC00));
      at += 2;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      // Only the unpaired half is replaced; the next unit is still decoded by itself.
      AppendUtf8(text, Replacement);
    } else {
      AppendUtf8(text, unit);
    }
  }
  // An odd last byte makes no unit.
  if (at < units.size()) AppendUtf8(text, Replacement);
  return text;
}

}  // namespace

std::string DecodedAreasText(std::string_view bytes) {
  if (bytes.starts_with(Utf8Mark)) return std::string(bytes.substr(Utf8Mark.size()));
  if (bytes.starts_with(LittleEndianMark)) return FromUtf16(bytes.substr(LittleEndianMark.size()), false);
  if (bytes.starts_with(BigEndianMark)) return FromUtf16(bytes.substr(BigEndianMark.size()), true);
  // Unmarked bytes stay unchanged, so ReadTitledAreaLines can still read non-UTF-8 lines by code
  // page.
  return std::string(bytes);
}

}  // namespace quill

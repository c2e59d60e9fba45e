#pragma once
// Settings files from elsewhere, for the tests that feed every field value
// through the program: the stored record's field offsets and a file in
// which each field, and each colour entry, takes value v or a neighbour of
// it, so that over v = 0..255 every one sees every value. The text runs
// through every byte, control bytes included; bytes past the record are A5h.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "config/ConfigRecord.h"

namespace quill::testing {

namespace RecordOffset {
inline constexpr std::size_t TextLength = 0;
inline constexpr std::size_t Text = 1;
inline constexpr std::size_t Attr = 73;
inline constexpr std::size_t CodeLength = 74;
inline constexpr std::size_t Code = 75;
inline constexpr std::size_t ColourMap = 77;
inline constexpr std::size_t AnsiMap = 92;
}  // namespace RecordOffset

inline std::vector<std::uint8_t> BadRecordFileContent(unsigned v, std::size_t size) {
  using namespace RecordOffset;
  std::vector<std::uint8_t> bytes(ConfigRecordSize);
  bytes[TextLength] = static_cast<std::uint8_t>(v);
  for (std::size_t i = 0; i < ConfigRecord::SeparatorTextCapacity; ++i)
    bytes[Text + i] = static_cast<std::uint8_t>(v + i);
  bytes[Attr] = static_cast<std::uint8_t>(v);
  bytes[CodeLength] = static_cast<std::uint8_t>(v);
  bytes[Code] = static_cast<std::uint8_t>(v);
  bytes[Code + 1] = static_cast<std::uint8_t>(v + 1);
  for (std::size_t k = 0; k < ConfigRecord::PcbColours; ++k) {
    bytes[ColourMap + k] = static_cast<std::uint8_t>(v + k);
    bytes[AnsiMap + k] = static_cast<std::uint8_t>(v + 3 * k);
  }
  bytes.resize(size, 0xA5);
  return bytes;
}

}  // namespace quill::testing

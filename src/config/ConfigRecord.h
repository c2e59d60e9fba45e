#pragma once
// The settings record: 107 bytes, the same in memory and in the settings
// file, read and written whole. Byte order never arises: every field is
// made of single bytes.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quill {

struct ConfigRecord {
  static constexpr std::size_t SeparatorTextCapacity = 72;
  static constexpr std::size_t SeparatorCodeCapacity = 2;
  static constexpr int PcbColours = 15;

  std::uint8_t SeparatorTextLength = 0;                          // offset 0
  std::array<char, SeparatorTextCapacity> SeparatorTextChars{};  // offset 1
  std::uint8_t SeparatorAttr = 0;                                // offset 73
  std::uint8_t SeparatorCodeLength = 0;                          // offset 74
  std::array<char, SeparatorCodeCapacity> SeparatorCodeChars{};  // offset 75
  std::array<std::uint8_t, PcbColours> ColourMapEntries{};       // offset 77, PCBoard colour k at [k - 1]
  std::array<std::uint8_t, PcbColours> AnsiMapEntries{};         // offset 92, PCBoard colour k at [k - 1]

  // A length byte beyond its field (a record from elsewhere) reads as the
  // field's capacity: nothing reads past a field.
  std::string_view SeparatorText() const {
    return {SeparatorTextChars.data(), std::min<std::size_t>(SeparatorTextLength, SeparatorTextCapacity)};
  }
  std::string_view SeparatorCode() const {
    return {SeparatorCodeChars.data(), std::min<std::size_t>(SeparatorCodeLength, SeparatorCodeCapacity)};
  }
  // Longer text is cut to the field, as a short-string store does; the
  // bytes behind the new length keep what they held.
  void SetSeparatorText(std::string_view text) {
    SeparatorTextLength = static_cast<std::uint8_t>(std::min(text.size(), SeparatorTextCapacity));
    std::copy_n(text.begin(), SeparatorTextLength, SeparatorTextChars.begin());
  }
  void SetSeparatorCode(std::string_view code) {
    SeparatorCodeLength = static_cast<std::uint8_t>(std::min(code.size(), SeparatorCodeCapacity));
    std::copy_n(code.begin(), SeparatorCodeLength, SeparatorCodeChars.begin());
  }
  // PCBoard colours count from 1 to 15.
  std::uint8_t& ColourMap(int pcbColour) { return ColourMapEntries[static_cast<std::size_t>(pcbColour - 1)]; }
  std::uint8_t ColourMap(int pcbColour) const { return ColourMapEntries[static_cast<std::size_t>(pcbColour - 1)]; }
  std::uint8_t& AnsiMap(int pcbColour) { return AnsiMapEntries[static_cast<std::size_t>(pcbColour - 1)]; }
  std::uint8_t AnsiMap(int pcbColour) const { return AnsiMapEntries[static_cast<std::size_t>(pcbColour - 1)]; }
};

inline constexpr std::size_t ConfigRecordSize = 107;
static_assert(sizeof(ConfigRecord) == ConfigRecordSize);
static_assert(offsetof(ConfigRecord, SeparatorTextChars) == 1);
static_assert(offsetof(ConfigRecord, SeparatorAttr) == 73);
static_assert(offsetof(ConfigRecord, SeparatorCodeLength) == 74);
static_assert(offsetof(ConfigRecord, SeparatorCodeChars) == 75);
static_assert(offsetof(ConfigRecord, ColourMapEntries) == 77);
static_assert(offsetof(ConfigRecord, AnsiMapEntries) == 92);

}  // namespace quill

/*
 * Runs the decoder over a table of byte strings and checks one step for each: what kind it is, how
 * many bytes to move on by and, for a character, its code point. A cut sequence is told apart from
 * a wrong one, so a caller can wait for more bytes in the first case and skip in the second.
 */
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace quill {
namespace {

using Outcome = Utf8Step::Outcome;

TEST(Utf8Test, DecodesTheFirstCharacterOrSaysHowManyBytesToSkip) {
  const struct {
    std::string_view Bytes;
    Outcome Kind;
    char32_t CodePoint;
    std::size_t Length;
  } rows[] = {
      {"A!", Outcome::Character, U'A', 1},
      {"\xC3\xA9x", Outcome::Character, 0xE9, 2},
      {"\xE2\x94\x80", Outcome::Character, 0x2500, 3},
      {"\xF0\x9F\x98\x80", Outcome::Character, 0x1F600, 4},
      {"\xF4\x8F\xBF\xBF", Outcome::Character, 0x10FFFF, 4},
      {"\x80", Outcome::Invalid, 0, 1},              // a continuation byte first
      {"\xC1\xBF", Outcome::Invalid, 0, 1},          // overlong two-byte lead
      {"\xE0\x80\x80", Outcome::Invalid, 0, 1},      // overlong three-byte form
      {"\xED\xA0\x80", Outcome::Invalid, 0, 1},      // a surrogate
      {"\xF4\x90\x80\x80", Outcome::Invalid, 0, 1},  // past 10FFFFh
      {"\xF5\x80", Outcome::Invalid, 0, 1},
      {"\xE2\x94x", Outcome::Invalid, 0, 2},  // the bytes that began it are skipped
      {"\xE2\x94", Outcome::Incomplete, 0, 2},
      {"\xF0", Outcome::Incomplete, 0, 1},
  };
  // E2h 94h alone and E2h 94h before an "x" both give a length of 2; only the kind separates them.
  for (const auto& row : rows) {
    const Utf8Step step = DecodeUtf8(row.Bytes);
    SCOPED_TRACE(testing::PrintToString(row.Bytes));
    EXPECT_EQ(step.Kind, row.Kind);
    EXPECT_EQ(step.Length, row.Length);
    // The zeros in the other rows only fill the column; no code point is checked there.
    if (row.Kind == Outcome::Character) {
      EXPECT_EQ(step.CodePoint, row.CodePoint);
    }
  }
}

}  // namespace
}  // namespace quill

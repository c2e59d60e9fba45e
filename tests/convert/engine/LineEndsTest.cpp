// The search for line ends, with the processor's vector steps and with
// the plain one, against a byte-by-byte look: every start, every length.
#include "convert/engine/LineEnds.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

namespace quill {
namespace {

std::size_t ByteByByte(std::string_view bytes, std::size_t from) {
  for (; from < bytes.size(); ++from) {
    if (bytes[from] == '\r' || bytes[from] == '\n' || bytes[from] == '\x1A') return from;
  }
  return bytes.size();
}

// Lines of every length around the step sizes, with the control bytes that
// are no line ends (08h, TAB, ESC, NUL) and bytes from 80h on among them.
std::string MixedBytes() {
  std::mt19937 random(5);
  const std::string_view alphabet("ab \x08\t\x1B\x00\x19\x1B\x80\xFF\xDA+[]", 15);
  std::string bytes;
  for (int line = 0; line < 400; ++line) {
    const int length = static_cast<int>(random() % 70);
    for (int n = 0; n < length; ++n) bytes += alphabet[random() % alphabet.size()];
    const char* const ends[] = {"\r\n", "\n", "\r", "\x1A"};
    bytes += ends[random() % 4];
  }
  return bytes;
}

TEST(LineEndsTest, BothSearchesFindTheFirstEndFromEveryStart) {
  const std::string bytes = MixedBytes();
  for (std::size_t cut : {bytes.size(), bytes.size() - 1, std::size_t{40}, std::size_t{17}, std::size_t{0}}) {
    const std::string_view view(bytes.data(), cut);
    for (std::size_t from = 0; from <= view.size(); ++from) {
      const std::size_t expected = ByteByByte(view, from);
      ASSERT_EQ(FindLineEnd(view, from), expected) << "from " << from << " of " << cut;
      ASSERT_EQ(FindLineEndInWords(view, from), expected) << "from " << from << " of " << cut;
    }
  }
}

TEST(LineEndsTest, ALineWithoutAnEndRunsToTheEndOfTheBytes) {
  for (std::size_t length = 0; length < 70; ++length) {
    const std::string line(length, '\x08');  // control bytes below the ends, all looked at again
    EXPECT_EQ(FindLineEnd(line, 0), length);
    EXPECT_EQ(FindLineEndInWords(line, 0), length);
    EXPECT_EQ(FindLineEnd(line + '\n', 0), length);
    EXPECT_EQ(FindLineEndInWords(line + '\r', 0), length);
  }
}

}  // namespace
}  // namespace quill

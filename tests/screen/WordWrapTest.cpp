/*
 * Checks WrapAtWords, which splits a text into rows no wider than the given width and drops the
 * blank at which it breaks.
 */
#include "screen/WordWrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

TEST(WordWrapTest, BreaksAtTheLastBlankThatFitsAndCutsOnlyWordsLongerThanARow) {
  struct Case {
    const char* Text;
    std::size_t Width;
    std::vector<std::string> Rows;
  };
  // At width 8 the blank after "two" would still fit but is not kept. At width 3 "three" is longer
  // than a row and is cut into "thr" and "ee". An empty text gives no rows, not one empty row.
  const Case cases[] = {
      {"", 10, {}},
      {"fits exactly", 12, {"fits exactly"}},
      {"one two three", 7, {"one two", "three"}},
      {"one two three", 8, {"one two", "three"}},
      {"one two three", 3, {"one", "two", "thr", "ee"}},
      {"abcdefghij klm", 4, {"abcd", "efgh", "ij", "klm"}},
      {"Cannot read /a/b: Permission denied", 20, {"Cannot read /a/b:", "Permission denied"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Text) + " in " + std::to_string(c.Width));
    EXPECT_EQ(WrapAtWords(c.Text, c.Width), c.Rows);
  }
}

}  // namespace
}  // namespace quill

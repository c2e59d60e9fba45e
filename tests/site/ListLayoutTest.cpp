/*
 * Checks how a file list becomes a canvas of rows together with the first and last row of each
 * entry. The helpers lay the bytes out in blocks of a chosen size and reduce the result to
 * something that compares easily. One half of the tests looks at the entry rows, the other at the
 * drawing, which has to match what LayOutCanvas makes for the viewer. The block size must not
 * change either result.
 */
#include "site/ListLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FileContent.h"
#include "view/CanvasLayout.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

LaidOutList LaidOut(std::string_view bytes, ListLayoutOptions options = {}, std::size_t blockSize = 0) {
  MemoryBlocks blocks(bytes, blockSize);
  Result<LaidOutList> list = LayOutList(blocks, options);
  EXPECT_TRUE(list.Ok());
  // A function that returns a value cannot use ASSERT_TRUE. On failure the test is already marked
  // as failed, and the empty list lets the caller go on without touching a missing value.
  return list.Ok() ? std::move(list).Value() : LaidOutList{Canvas(), {}};
}

std::vector<std::pair<int, int>> Rows(const LaidOutList& list) {
  std::vector<std::pair<int, int>> rows;
  for (const EntryRows entry : list.Entries) rows.emplace_back(entry.Head, entry.Last);
  return rows;
}

bool SameCells(const Canvas& a, const Canvas& b) {
  // Different heights end the comparison here, so b is not asked for a row it lacks.
  if (a.Rows() != b.Rows()) return false;
  for (int row = 1; row <= a.Rows(); ++row) {
    for (int column = 1; column <= Canvas::Columns; ++column) {
      const Cell x = a.At(column, row);
      const Cell y = b.At(column, row);
      if (x.Glyph != y.Glyph || x.Attr != y.Attr) return false;
    }
  }
  return true;
}

TEST(ListLayoutTest, EntriesAndTheRowsTheirLinesTake) {
  const std::string separator = "\x1b[32;1m----\r\n";
  struct Case {
    const char* Name;
    std::string Bytes;
    EntryLayout Entries;
    std::vector<std::pair<int, int>> Rows;
  };
  // Rows count from 1 and both ends are included. In the first case HEAD is row 1, A.ZIP row 2 and
  // its indented line row 3, which gives {2, 3}. In the long-line case 6 + 100 = 106 characters
  // fill row 1 with 80 and row 2 with 26, so the next entry starts on row 3.
  const Case cases[] = {
      {"counter heads and indented lines",
       "HEAD\r\nA.ZIP        [00] one\r\n     more\r\nB.ZIP        [01] two\r\n",
       EntryLayout::Counter,
       {{2, 3}, {4, 4}}},
      {"a converted list, whatever its layout: the line under a separator",
       separator + "a.lha  one\r\n+\xFFmore\r\n" + separator + "b.lha  two\r\n\x08text\r\n",
       EntryLayout::Counter,
       {{2, 3}, {5, 5}}},
      {"marked lines are no heads",
       "\x08"
       "A.ZIP        [00] one\r\n+\xFF"
       "B.ZIP        [00] two\r\n",
       EntryLayout::Counter,
       {}},
      {"names in column 1",
       "Files:\na.lha  one\n  more\nb.lha two\nheading\n  not part of b\n",
       EntryLayout::Name,
       {{2, 3}, {4, 4}}},
      {"a line past 80 columns takes two rows",
       "a.lha " + std::string(100, 'x') + "\nb.lha\n",
       EntryLayout::Name,
       {{1, 2}, {3, 3}}},
      {"the last line needs no line end", "a.lha one\n  more", EntryLayout::Name, {{1, 2}}},
      {"nothing after a Ctrl-Z",
       "a.lha one\n\x1a"
       "b.lha two\n",
       EntryLayout::Name,
       {{1, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // With one byte to a block, every CR LF pair, escape sequence and line marker is split between
    // blocks, so the layout has to carry its state from one block to the next.
    for (const std::size_t blockSize : {std::size_t{0}, std::size_t{1}, std::size_t{5}}) {
      SCOPED_TRACE(blockSize);
      EXPECT_EQ(Rows(LaidOut(c.Bytes, {false, c.Entries}, blockSize)), c.Rows);
    }
  }
}

// The page is the viewer's: the same bytes make the same cells, however
// they come, PCBoard codes on or off.
TEST(ListLayoutTest, TheCanvasIsTheViewersOwn) {
  const fs::path data = fs::path(QUILL_SOURCE_DIR) / "tests/data/files_bbs";
  const std::string pcbList = "@X1FBlue @X0Ehead\r\n\x1b[1;31mred\r\n@X  not a code @X0\r\n";
  for (const std::string& bytes : {test_support::ReadFile(data / "files_bbs-gus_archive-toastednet_org.bbs"),
                                   test_support::ReadFile(data / "files_bbs-night_owl_7-1992.bbs"), pcbList}) {
    for (const bool pcb : {false, true}) {
      const Canvas viewers = LayOutCanvas(bytes, LayoutOptions{pcb});
      EXPECT_TRUE(SameCells(LaidOut(bytes, {pcb}).Drawing, viewers));
      // A code such as @X1F is four bytes long and cannot fit in a block of three, so each one is
      // cut somewhere.
      EXPECT_TRUE(SameCells(LaidOut(bytes, {pcb}, 3).Drawing, viewers));
    }
  }
}

TEST(ListLayoutTest, TheRealListsInTheNameLayoutHaveAnEntryPerFile) {
  const fs::path data = fs::path(QUILL_SOURCE_DIR) / "tests/data/files_bbs";
  const LaidOutList gus =
      LaidOut(test_support::ReadFile(data / "files_bbs-gus_archive-toastednet_org.bbs"), {false, EntryLayout::Name});
  EXPECT_EQ(gus.Entries.size(), 48u);
  const LaidOutList counter = LaidOut(test_support::ReadFile(data / "files_bbs-gus_archive-toastednet_org.bbs"));
  // The heads in this list satisfy both rules, so the default options must find the same 48
  // entries as the name layout.
  EXPECT_EQ(counter.Entries.size(), 48u);
}

TEST(ListLayoutTest, TheRowLimitCutsTheDrawingAndItsEntries) {
  std::string list;
  for (int entry = 0; entry < 50; ++entry) {
    // Appended piece by piece: g++ 12 -O2 warns of a bogus overlap in "f" + std::string.
    list += 'f';
    list += std::to_string(entry) + ".zip  a file\n";
  }
  const LaidOutList cut = LaidOut(list, {false, EntryLayout::Name, 10});
  // Each of the 50 lines fits on one row, so the drawing stops at exactly the limit.
  EXPECT_EQ(cut.Drawing.Rows(), 10);
  // Calling back() on an empty vector is undefined, so this has to stop the test.
  ASSERT_FALSE(cut.Entries.empty());
  EXPECT_LE(cut.Entries.back().Head, 10);
}

}  // namespace
}  // namespace quill

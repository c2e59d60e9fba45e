/*
 * Checks that text too long for its room loses its start and not its end, with the room counted in
 * bytes.
 */
#include "text/CutAtStart.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(CutAtStartTest, KeepsTheEndAfterTheMarkInTheRoomGiven) {
  const struct {
    std::string_view Text;
    std::size_t Room;
    std::string_view Kept;
  } cases[] = {
      {"/bbs/areas/games", 16, "/bbs/areas/games"},
      {"/bbs/areas/games", 15, ".../areas/games"},
      {"/bbs/areas/games", 4, "...s"},
      {"/bbs/areas/games", 3, "mes"},  // no room for the mark and a letter
      {"/bbs/areas/games", 0, ""},
      {"", 0, ""},
  };
  // In a room of 15 the mark takes 3 bytes, which leaves 12 for "/areas/games".
  for (const auto& c : cases) {
    EXPECT_EQ(CutAtStart(c.Text, c.Room), c.Kept) << c.Text << " in " << c.Room;
    EXPECT_LE(CutAtStart(c.Text, c.Room).size(), c.Room);
  }
}

}  // namespace
}  // namespace quill

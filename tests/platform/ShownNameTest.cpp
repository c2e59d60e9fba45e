#include "platform/ShownName.h"

#include <gtest/gtest.h>

#include <string>

namespace quill {
namespace {

using namespace std::string_literals;

struct NameCase {
  std::string Text;
  std::string Shown;
};

TEST(ShownNameTest, ControlBytesAreOctalLettersStay) {
  const NameCase cases[] = {
      {"/bbs/files/GAMES", "/bbs/files/GAMES"},
      {"C:\\bbs\\files", "C:\\bbs\\files"},  // a backslash is no control
      {"/area\x1B]2;OWNED\x07/x", "/area\\033]2;OWNED\\007/x"},
      {"a\tb\nc\rd\x1A", "a\\011b\\012c\\015d\\032"},
      {"\0x"s, "\\000x"},
      {"\x1F \x7F ~", "\\037 \\177 ~"},
      // Bytes 80h-9Fh outside UTF-8: a Latin-1 terminal takes 9Bh as CSI.
      {"x\x9By\x80", "x\\233y\\200"},
      // Other bytes of another set are letters there: Latin-1 "caf\xE9", a no-break blank.
      {"caf\xE9 \xA0", "caf\xE9 \xA0"},
      // Valid UTF-8 letters: é, Ω, €, an emoji.
      {"caf\xC3\xA9 \xCE\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xCE\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      // The C1 range in valid UTF-8 (U+0085, U+009F), each byte shown; U+00A0 is none.
      {"a\xC2\x85z \xC2\x9F \xC2\xA0", "a\\302\\205z \\302\\237 \xC2\xA0"},
      // Not valid UTF-8: an overlong form, a cut sequence, a surrogate.
      {"\xC0\x9B", "\xC0\\233"},
      {"\xC2", "\xC2"},
      {"\xC2\xC2\x85", "\xC2\\302\\205"},
      {"\xE0\x80\x9B", "\xE0\\200\\233"},
      {"\xED\xA0\x80", "\xED\xA0\\200"},
      {"\xF4\x90\x80\x80", "\xF4\\220\\200\\200"},
  };
  for (const NameCase& c : cases) EXPECT_EQ(ShownName(c.Text), c.Shown) << c.Text;
}

TEST(ShownNameTest, PathsAreShownTheSameWay) {
  EXPECT_EQ(ShownPath(std::filesystem::path("/area\x1B[2J\x07/FILES.BBS")), "/area\\033[2J\\007/FILES.BBS");
}

}  // namespace
}  // namespace quill

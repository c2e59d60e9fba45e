#include "text/QuotedName.h"

#include <gtest/gtest.h>

#include <string>

namespace quill {
namespace {

using namespace std::string_literals;

constexpr NameQuoting Message{NameQuoting::Backslash::Doubled, NameQuoting::ForeignBytes::Kept};
constexpr NameQuoting WindowsMessage{NameQuoting::Backslash::Kept, NameQuoting::ForeignBytes::Kept};
constexpr NameQuoting Utf8Only{NameQuoting::Backslash::Doubled, NameQuoting::ForeignBytes::Escaped};

struct NameCase {
  std::string Text;
  std::string Shown;
};

void ExpectQuoted(const NameQuoting& quoting, std::initializer_list<NameCase> cases) {
  for (const NameCase& c : cases) EXPECT_EQ(QuotedName(c.Text, quoting), c.Shown) << testing::PrintToString(c.Text);
}

TEST(QuotedNameTest, ControlBytesAreOctalLettersStay) {
  ExpectQuoted(Message, {
                            {"/bbs/files/GAMES", "/bbs/files/GAMES"},
                            {"/area\x1B]2;OWNED\x07/x", "/area\\033]2;OWNED\\007/x"},
                            {"a\tb\nc\rd\x1A", "a\\011b\\012c\\015d\\032"},
                            {"\0x"s, "\\000x"},
                            {"\x1F \x7F ~", "\\037 \\177 ~"},
                            // Bytes 80h-9Fh outside UTF-8: a Latin-1 terminal takes 9Bh as CSI.
                            {"x\x9By\x80", "x\\233y\\200"},
                            // Other bytes of another set are letters there: Latin-1 "caf\xE9", a no-break blank.
                            {"caf\xE9 \xA0", "caf\xE9 \xA0"},
                            // Valid UTF-8 letters: é, Ω, €, an emoji.
                            {"caf\xC3\xA9 \xCE\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
                             "caf\xC3\xA9 \xCE\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},
                            // The C1 range in valid UTF-8 (U+0085, U+009F), each byte shown; U+00A0 is none.
                            {"a\xC2\x85z \xC2\x9F \xC2\xA0", "a\\302\\205z \\302\\237 \xC2\xA0"},
                            // Not valid UTF-8: an overlong form, a cut sequence, a surrogate.
                            {"\xC0\x9B", "\xC0\\233"},
                            {"\xC2", "\xC2"},
                            {"\xC2\xC2\x85", "\xC2\\302\\205"},
                            {"\xE0\x80\x9B", "\xE0\\200\\233"},
                            {"\xED\xA0\x80", "\xED\xA0\\200"},
                            {"\xF4\x90\x80\x80", "\xF4\\220\\200\\200"},
                            {"\xE2\x80", "\xE2\\200"},
                        });
}

TEST(QuotedNameTest, TheCharactersThatReorderOrHideTextAreEscapedByteByByte) {
  ExpectQuoted(Message, {
                            {"a\xD8\x9C"
                             "b",
                             "a\\330\\234b"},  // U+061C arabic letter mark
                            {"\xE2\x80\x8E\xE2\x80\x8F", "\\342\\200\\216\\342\\200\\217"},      // LRM, RLM
                            {"x\xE2\x80\xAA\xE2\x80\xAEy", "x\\342\\200\\252\\342\\200\\256y"},  // LRE, RLO
                            {"\xE2\x81\xA6\xE2\x81\xA9", "\\342\\201\\246\\342\\201\\251"},      // LRI, PDI
                            {"\xEF\xBB\xBF"
                             "FILES.BBS",
                             "\\357\\273\\277FILES.BBS"},  // a byte-order mark glued on
                            // Their neighbours are letters and blanks: U+061B, U+200D, U+2029, U+202F, U+2065, U+206A.
                            {"\xD8\x9B \xE2\x80\x8D \xE2\x80\xA9 \xE2\x80\xAF \xE2\x81\xA5 \xE2\x81\xAA",
                             "\xD8\x9B \xE2\x80\x8D \xE2\x80\xA9 \xE2\x80\xAF \xE2\x81\xA5 \xE2\x81\xAA"},
                        });
}

TEST(QuotedNameTest, ABackslashIsDoubledWhereItIsNoSeparator) {
  // Typed "\033" and a real ESC must not read the same.
  EXPECT_EQ(QuotedName("a\\033b", Message), "a\\\\033b");
  EXPECT_EQ(QuotedName("a\x1B"
                       "b",
                       Message),
            "a\\033b");
  EXPECT_EQ(QuotedName("\\\\", Message), "\\\\\\\\");
  EXPECT_EQ(QuotedName("C:\\bbs\\files", WindowsMessage), "C:\\bbs\\files");
  EXPECT_EQ(QuotedName("C:\\bbs\x1B", WindowsMessage), "C:\\bbs\\033");
}

TEST(QuotedNameTest, ForUtf8TextEveryByteOutsideUtf8IsEscaped) {
  ExpectQuoted(Utf8Only, {
                             {"FILES\xFF\xFE.BBS", "FILES\\377\\376.BBS"},
                             {"caf\xE9 \xA0", "caf\\351 \\240"},
                             {"caf\xC3\xA9", "caf\xC3\xA9"},
                             {"\xC0\x9B", "\\300\\233"},
                             {"\xED\xA0\x80", "\\355\\240\\200"},
                             {"\xE2\x80", "\\342\\200"},
                             {"a\\b\x1B\xE2\x80\xAE", "a\\\\b\\033\\342\\200\\256"},
                         });
}

}  // namespace
}  // namespace quill

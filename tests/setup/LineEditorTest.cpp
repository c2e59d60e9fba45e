/*
 * Checks the setup's one-line text field on two levels. ApplyEditKey gets a text, a cursor and one
 * key at a time and is run through a table of cases, so the editing rules are tested without a
 * screen. EditLine is then run whole on a console with scripted keys, which covers drawing, key
 * decoding and the argument check. Its keys must be queued before the call, with Enter last,
 * because Enter is what ends the edit.
 */
#include "setup/LineEditor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/KeyCodes.h"
#include "screen/ProgramExit.h"
#include "screen/ScreenDump.h"
#include "screen/TextConsole.h"
#include "support/HeadlessFrontend.h"
#include "support/KeyNames.h"
#include "support/RowAttrs.h"
#include "support/VirtualClock.h"

namespace quill {
namespace {

using test_support::End;
using test_support::Enter;
using test_support::Home;
using test_support::Left;
using test_support::Right;
constexpr Key Bs = test_support::Backspace;
constexpr Key Del = test_support::Delete;
constexpr Key ShiftF3 = Key::Scan(ScanCode::ShiftF1 + 2);
const Key AltX = Key::Scan(AltLetterScanCode('x'));

// Counts up from the scan code of F1, so number starts at 1 and F(8) is F1 + 7.
constexpr Key F(int number) { return Key::Scan(static_cast<std::uint8_t>(ScanCode::F1 + number - 1)); }

// The keys that type these bytes.
std::vector<Key> Typed(std::string_view bytes) {
  std::vector<Key> keys;
  // The cast keeps bytes from 80h up positive where char is signed: \xFF becomes key 255, not -1.
  for (const char byte : bytes) keys.push_back(Key::Char(static_cast<std::uint8_t>(byte)));
  return keys;
}

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

// One run of keys over a text. Cursor positions count from 1 and may lie beyond the end of the
// text, up to the field length. Most rows leave out the last two members and so get a 72-character
// field that takes any text.
struct KeyCase {
  const char* Name;
  std::string Start;
  std::int16_t StartCursor;
  std::vector<Key> Keys;
  std::string Expected;
  std::int16_t ExpectedCursor;
  // False makes a digits-only field: typed text other than 0 to 9 is dropped and Left, Right and
  // End do nothing, while the function-key symbols, Home, Delete and Backspace still work.
  bool AnyChars = true;
  // The field length. At zero or below the text ends up empty, yet the cursor still stays at 1.
  std::int16_t L = 72;
};

// The expected blanks follow from a few fixed amounts: Delete adds one blank at position 1 and
// seven elsewhere, Backspace adds five, and the result is then cut to the field. So 70 characters
// with Delete at 72 become 77 and are cut to 72, which leaves two blanks. In the digits-only row,
// Backspace at 3 turns "1234" into "134" and five blanks with the cursor at 2, Delete there takes
// the 3 and adds seven more, and Home ends at 1.
const std::vector<KeyCase>& KeyCases() {
  // Built at the first call, from inside a test, when AltX at namespace scope already has its
  // value.
  static const std::vector<KeyCase> cases = {
      {"typing inserts at the cursor, which starts on the first character", "ABC", 1, Typed("x"), "XABC", 2},
      {"only a to z are upper-cased", "", 1, Typed("az\x84\xE1~"), "AZ\x84\xE1~", 6},
      {"capitals are typed as themselves", "", 1, Typed("LANTERN BBS"), "LANTERN BBS", 12},
      {"every capital and ;<=>?@ is text", "", 1, Typed(";<=>?@ABCDGHKMOSU"), ";<=>?@ABCDGHKMOSU", 18},
      {"every byte from 20h to FFh is text", "", 1, Typed("\x20\x3A\x3B\x55\x56\x7F\x80\xFF"),
       "\x20\x3A\x3B\x55\x56\x7F\x80\xFF", 9},
      {"F1 to F9 insert their symbols, F8 the upper half block",
       "",
       1,
       {F(1), F(2), F(3), F(4), F(5), F(6), F(7), F(8), F(9)},
       "\xFA\xF9\xFE\xEC\xED\xDB\xC4\xDF\xDC",
       10},
      {"control bytes other than Backspace and Enter do nothing", "ABCD", 2, Typed("\x01\x07\x09\x0A\x1B\x1F"), "ABCD",
       2},
      {"extended keys without a rule do nothing",
       "ABCD",
       2,
       {AltX, ShiftF3, Key::Scan(ScanCode::Up), Key::Scan(ScanCode::Down), Key::Scan(ScanCode::F10),
        Key::Scan(ScanCode::Insert), Key::Scan(ScanCode::PageUp), Key::Scan(ScanCode::PageDown),
        Key::Scan(ScanCode::AltF1), Key::Scan(ScanCode::CtrlF1), Key::Scan(0x44 + 1), Key::Scan(0x55), Key::Scan(0x20),
        Key::Scan(0xFF)},
       "ABCD",
       2},
      {"a full field at the last position replaces the last character", std::string(72, '1'), 72, Typed("23"),
       std::string(71, '1') + "3", 72},
      {"inserting into a full field drops the last character", std::string(71, '1') + "9", 1, Typed("z"),
       "Z" + std::string(71, '1'), 2},
      {"past the end of the text a character is appended without a gap",
       "AB",
       1,
       {Right, Right, Right, Right, Key::Char('1')},
       "AB1",
       6},
      {"Delete at 1 appends one blank", "ABCD", 1, {Del}, "BCD ", 1},
      {"Delete elsewhere appends seven blanks", "ABCD", 2, {Del}, "ACD" + Blanks(7), 2},
      {"Delete past the end only appends blanks", "AB", 5, {Del}, "AB" + Blanks(7), 5},
      {"Delete on an empty text gives one blank", "", 1, {Del}, " ", 1},
      {"End then Delete on 70 characters is cut to 72",
       std::string(70, '7'),
       1,
       {End, Del},
       std::string(70, '7') + Blanks(2),
       72},
      {"Delete on a full field keeps 72", std::string(72, '7'), 2, {Del}, std::string(71, '7') + " ", 2},
      {"Backspace removes before the cursor and appends five blanks", "ABCD", 3, {Bs}, "ACD" + Blanks(5), 2},
      {"Backspace just past the end removes the last character", "AB", 3, {Bs}, "A" + Blanks(5), 2},
      {"Backspace further past the end only appends blanks", "AB", 5, {Bs}, "AB" + Blanks(5), 4},
      {"Backspace at 1 changes nothing", "ABCD", 1, {Bs}, "ABCD", 1},
      {"Left at 1 stays", "ABCD", 1, {Left}, "ABCD", 1},
      {"Left, Right", "ABCD", 3, {Left, Left, Right}, "ABCD", 2},
      {"Right at the end of the field stays", "ABCD", 72, {Right}, "ABCD", 72},
      {"Home goes to 1", "ABCD", 4, {Home}, "ABCD", 1},
      {"End goes to the end of the field, not of the text", "ABCD", 2, {End}, "ABCD", 72},
      {"Enter changes nothing", "ABC", 2, {Enter}, "ABC", 2},
      {"a text longer than the field is cut after the first key", "ABCDEFGH", 1, {Enter}, "ABCDE", 1, true, 5},
      {"digits only: other text is not inserted", "", 1, Typed("a5x :9\xFF;A"), "59", 3, false},
      {"digits only: the symbols still insert", "", 1, {F(1), F(7)}, "\xFA\xC4", 3, false},
      {"digits only: Home, Delete and Backspace work",
       "1234",
       3,
       {Bs, Del, Home},
       "14" + Blanks(5) + Blanks(7),
       1,
       false},
      {"digits only: Left, Right and End do nothing", "1234", 3, {Left, Right, End}, "1234", 3, false},
      {"a field of length 0 keeps nothing", "ABC", 1, {Key::Char('1'), End, Right}, "", 1, true, 0},
      {"a negative length keeps nothing", "ABC", 1, {Enter}, "", 1, true, -4},
  };
  return cases;
}

// Text and cursor carry over from key to key within a case, and only their final state is compared
// with the table.
TEST(ApplyEditKeyTest, KeyRules) {
  for (const KeyCase& keyCase : KeyCases()) {
    SCOPED_TRACE(keyCase.Name);
    std::string text = keyCase.Start;
    std::int16_t cursor = keyCase.StartCursor;
    for (const Key key : keyCase.Keys) {
      ApplyEditKey(text, cursor, keyCase.L, keyCase.AnyChars, key);
      // The length must hold after every key, not just the last. The clamp to 0 matters for a
      // negative length, which would otherwise convert to a huge size and let any text pass.
      EXPECT_LE(text.size(), static_cast<std::size_t>(std::max<int>(keyCase.L, 0)));
    }
    EXPECT_EQ(text, keyCase.Expected);
    EXPECT_EQ(cursor, keyCase.ExpectedCursor);
  }
}

class EditLineTest : public ::testing::Test {
 protected:
  HeadlessFrontend frontend;
  VirtualClock clock;
  // Holds on to the two members above, so it must stay declared after them.
  TextConsole console{frontend, clock};
};

// Through the console an extended key comes as a 0 and its scan code: the
// scan code must not then count as the character of the same value.
TEST_F(EditLineTest, AnExtendedKeyIsNeverTakenForTheCharacterOfItsScanCode) {
  std::string text = "AB";
  // F1 puts its symbol before "AB", the shifted and Alt keys do nothing, and Home returns to 1. S,
  // ; and @ then go in front, leaving the cursor at 4 on the symbol, which Delete removes while
  // adding seven blanks.
  frontend.PushKeys(
      {F(1), ShiftF3, AltX, Home, Key::Char('S'), Key::Char(';'), Key::Char('@'), Del, Key::Char(KeyChar::Enter)});
  EditLine(console, 4, 7, 72, true, text);
  EXPECT_EQ(text, "S;@AB" + Blanks(7));
  EXPECT_EQ(frontend.KeysLeft(), 0u);
}

TEST_F(EditLineTest, DrawsBracketsTextAndCursorEachPass) {
  std::string text = "ABCD";
  // Delete at 1 gives "BCD " with one blank, then x goes in before it as a capital and moves the
  // cursor to 2.
  frontend.PushKeys({Key::Scan(ScanCode::Delete), Key::Char('x'), Key::Char(KeyChar::Enter)});
  EditLine(console, 4, 7, 10, true, text);
  EXPECT_EQ(text, "XBCD ");
  // The last pass drew "XBCD " (the blank included); cells behind it keep
  // the cleared screen, the closing bracket stands at column 14.
  EXPECT_EQ(RowText(console.Screen(), 7).substr(0, 15), "  [XBCD      ] ");
  // Columns 2 to 15. Only the attributes tell the blank that belongs to the text, 1F at column 8,
  // from the untouched cells after it.
  EXPECT_EQ(RowAttrs(console.Screen(), 7, 2, 15), "07 09 1F 1F 1F 1F 1F 07 07 07 07 07 09 07");
  // The field starts at column 4, so cursor position 2 is column 5.
  EXPECT_EQ(console.CursorColumn(), 5);
  EXPECT_EQ(console.CursorRow(), 7);
  // The attribute left behind is that of the brackets, not of the text.
  EXPECT_EQ(console.CurrentAttr(), 0x09);
  EXPECT_EQ(console.Screen().CursorStartRegister(), 1);
  EXPECT_EQ(console.Screen().CursorEndRegister(), 8);
}

TEST_F(EditLineTest, ATooLongTextShowsWholeOnceAndTheBracketOverwritesIt) {
  std::string text = "ABCDEFGH";
  // Home leaves the cursor where it is, but as the first key it cuts the text to five and brings
  // on a second drawing pass before Enter ends the edit.
  frontend.PushKeys({Key::Scan(ScanCode::Home), Key::Char(KeyChar::Enter)});
  EditLine(console, 4, 7, 5, true, text);
  EXPECT_EQ(text, "ABCDE");
  // First pass: "ABCDEFGH" from column 4, "]" over the F at column 9. The
  // second pass redraws only "ABCDE", so G and H stay on the screen.
  EXPECT_EQ(RowText(console.Screen(), 7).substr(0, 12), "  [ABCDE]GH ");
  // Columns 3 to 11: the leftover G and H still carry the text's attribute behind the bracket.
  EXPECT_EQ(RowAttrs(console.Screen(), 7, 3, 11), "09 1F 1F 1F 1F 1F 09 1F 1F");
}

TEST_F(EditLineTest, SensibleArgumentsAreAccepted) {
  struct Accepted {
    std::int16_t X, Y, L;
  };
  // These sit on or inside the limits: X at 2 and 79, Y at 1 and 25, and X + L at 77 for the first
  // two. A zero or negative length is no error.
  for (const Accepted args : {Accepted{2, 1, 75}, Accepted{79, 25, -2}, Accepted{4, 7, 72}, Accepted{10, 3, 0}}) {
    SCOPED_TRACE(testing::Message() << "X=" << args.X << " Y=" << args.Y << " L=" << args.L);
    std::string text = "12";
    frontend.PushKey(Key::Char(KeyChar::Enter));
    EditLine(console, args.X, args.Y, args.L, true, text);
    EXPECT_EQ(frontend.KeysLeft(), 0u);
  }
}

TEST_F(EditLineTest, ArgumentsOffTheScreenEndTheProgramWithTheMessage) {
  struct Rejected {
    std::int16_t X, Y, L;
  };
  // Each set breaks a single limit: X below 2, X above 79, Y below 1, Y above 25, and twice X + L
  // at 78, one more than is accepted.
  for (const Rejected args : {Rejected{1, 7, 10}, Rejected{80, 7, -10}, Rejected{4, 0, 10}, Rejected{4, 26, 10},
                              Rejected{5, 7, 73}, Rejected{2, 1, 76}}) {
    SCOPED_TRACE(testing::Message() << "X=" << args.X << " Y=" << args.Y << " L=" << args.L);
    // A fresh frontend and console for each set, since bells, unread keys and screen text would
    // otherwise add up from one to the next.
    HeadlessFrontend keyboard;
    TextConsole screen{keyboard, clock};
    keyboard.PushKey(Key::Char(KeyChar::Enter));
    std::string text = "keep";
    try {
      EditLine(screen, args.X, args.Y, args.L, true, text);
      ADD_FAILURE() << "expected the program to end";
    } catch (const ProgramExit& exit) {
      // The program ends with code 0 even though it prints an error, and not because a stop was
      // requested.
      EXPECT_EQ(exit.ExitCode, 0);
      EXPECT_EQ(exit.Stop, StopRequest::None);
    }
    EXPECT_EQ(ScreenText(screen.Screen()),
              "ERROR - X,Y or L are not sensible values !\n"
              "Programm halted.\n");
    // Both message lines end in a line break, so the cursor stands on the third row.
    EXPECT_EQ(screen.CursorRow(), 3);
    EXPECT_EQ(keyboard.Bells(), 5);
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(keyboard.KeysLeft(), 1u);  // no key was read
    EXPECT_EQ(screen.Screen().CursorStartRegister(), ScreenModel::DefaultCursorStart);
  }
}

}  // namespace
}  // namespace quill

/*
 * Checks the line editor at two levels. A table drives ApplyEditKey directly, one key code per
 * call, and compares the text and the 1-based cursor after the last code. The EditLine tests
 * script keys into a headless frontend and look at what the whole loop leaves behind: the edited
 * text, the drawn row, the cursor, and the reaction to a position that does not fit the screen.
 * Key scripts close with Enter, which makes EditLine return, so further keys belong before it.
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
#include "support/RowAttrs.h"
#include "support/VirtualClock.h"

namespace quill {
namespace {

// The scan code behind it goes in by a call of its own and acts like the character with the same
// number: 0 then 3Bh inserts FAh, and so does a typed semicolon, which is 3Bh too.
constexpr std::uint8_t Ext = 0;  // the code that opens an extended key
constexpr std::uint8_t Bs = KeyChar::Backspace;
constexpr std::uint8_t Enter = KeyChar::Enter;

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

// One run of the editor rules: the codes change Start and StartCursor in place, one after the
// other, and only the end state is compared.
struct KeyCase {
  const char* Name;
  std::string Start;
  // Counts from 1 and may lie past the text: 5 on "AB" stands two positions beyond the first free
  // one.
  std::int16_t StartCursor;
  std::vector<std::uint8_t> Codes;  // WaitKey codes, extended keys as 0 and scan code
  std::string Expected;
  std::int16_t ExpectedCursor;
  // False lets only the digits through from the plain text codes. Symbols, Home, Delete and
  // Backspace still work, while Left, Right and End go dead.
  bool AnyChars = true;
  // Zero or less is a valid input that leaves an empty text with the cursor on 1.
  std::int16_t L = 72;
};

// Several cases rest on letters sharing a number with a scan code: S is 53h, the code of Delete,
// so it deletes instead of being inserted. Shift+F3 works the other way round, its 56h being the
// letter V.
const std::vector<KeyCase>& KeyCases() {
  // The expected blanks come from padding first and cutting to L afterwards. Delete at 2 on 72
  // characters leaves 71, seven blanks make 78, and the cut to 72 keeps one blank. After End on 70
  // characters Delete removes nothing, so 77 are cut to 72 and two blanks stay.
  static const std::vector<KeyCase> cases = {
      {"typing inserts at the cursor, which starts on the first character", "ABC", 1, {'x'}, "XABC", 2},
      {"only a to z are upper-cased", "", 1, {'a', 'z', 0x84, 0xE1, '~'}, "AZ\x84\xE1~", 6},
      {"semicolon inserts what F1 inserts", "", 1, {';', Ext, ScanCode::F1}, "\xFA\xFA", 3},
      {"capital A inserts what F7 inserts", "", 1, {'A', Ext, ScanCode::F7}, "\xC4\xC4", 3},
      {"F1 to F9 insert their symbols, F8 the upper half block",
       "",
       1,
       {Ext, 0x3B, Ext, 0x3C, Ext, 0x3D, Ext, 0x3E, Ext, 0x3F, Ext, 0x40, Ext, 0x41, Ext, 0x42, Ext, 0x43},
       "\xFA\xF9\xFE\xEC\xED\xDB\xC4\xDF\xDC",
       10},
      {"text ranges end at 3Ah and start again at 56h", "", 1, {0x1F, ' ', ':', 'U', 'V', 0xFF}, " :V\xFF", 5},
      {"capital S acts as Delete", "ABCD", 1, {'S'}, "BCD ", 1},
      {"capital G acts as Home", "ABCD", 3, {'G'}, "ABCD", 1},
      {"capital K acts as Left", "ABCD", 3, {'K'}, "ABCD", 2},
      {"capital M acts as Right", "ABCD", 3, {'M'}, "ABCD", 4},
      {"capital O acts as End, the end of the field", "ABCD", 3, {'O'}, "ABCD", 72},
      {"ignored codes change nothing",
       "ABCD",
       2,
       {'D', 'H', 'T', Ext, ScanCode::Up, Ext, ScanCode::Down, Ext, ScanCode::F10, Ext, ScanCode::Insert,
        KeyChar::Escape, KeyChar::Tab, 0x01, Ext, ScanCode::PageUp},
       "ABCD",
       2},
      {"Shift+F3 inserts V", "", 1, {Ext, 0x56}, "V", 2},
      {"Alt+X inserts a hyphen", "", 1, {Ext, AltLetterScanCode('x')}, "-", 2},
      {"a full field at the last position replaces the last character",
       std::string(72, '1'),
       72,
       {'2', '3'},
       std::string(71, '1') + "3",
       72},
      {"inserting into a full field drops the last character",
       std::string(71, '1') + "9",
       1,
       {'z'},
       "Z" + std::string(71, '1'),
       2},
      {"past the end of the text a character is appended without a gap",
       "AB",
       1,
       {Ext, ScanCode::Right, Ext, ScanCode::Right, Ext, ScanCode::Right, Ext, ScanCode::Right, '1'},
       "AB1",
       6},
      {"Delete at 1 appends one blank", "ABCD", 1, {Ext, ScanCode::Delete}, "BCD ", 1},
      {"Delete elsewhere appends seven blanks", "ABCD", 2, {Ext, ScanCode::Delete}, "ACD" + Blanks(7), 2},
      {"Delete past the end only appends blanks", "AB", 5, {Ext, ScanCode::Delete}, "AB" + Blanks(7), 5},
      {"Delete on an empty text gives one blank", "", 1, {Ext, ScanCode::Delete}, " ", 1},
      {"End then Delete on 70 characters is cut to 72",
       std::string(70, '7'),
       1,
       {Ext, ScanCode::End, Ext, ScanCode::Delete},
       std::string(70, '7') + Blanks(2),
       72},
      {"Delete on a full field keeps 72",
       std::string(72, '7'),
       2,
       {Ext, ScanCode::Delete},
       std::string(71, '7') + " ",
       2},
      {"Backspace removes before the cursor and appends five blanks", "ABCD", 3, {Bs}, "ACD" + Blanks(5), 2},
      {"Backspace just past the end removes the last character", "AB", 3, {Bs}, "A" + Blanks(5), 2},
      {"Backspace further past the end only appends blanks", "AB", 5, {Bs}, "AB" + Blanks(5), 4},
      {"Backspace at 1 changes nothing", "ABCD", 1, {Bs}, "ABCD", 1},
      {"Left at 1 stays", "ABCD", 1, {Ext, ScanCode::Left}, "ABCD", 1},
      {"Right at the end of the field stays", "ABCD", 72, {Ext, ScanCode::Right}, "ABCD", 72},
      {"Home goes to 1", "ABCD", 4, {Ext, ScanCode::Home}, "ABCD", 1},
      {"Enter changes nothing", "ABC", 2, {Enter}, "ABC", 2},
      {"a text longer than the field is cut after the first key", "ABCDEFGH", 1, {Enter}, "ABCDE", 1, true, 5},
      {"digits only: other text is not inserted", "", 1, {'a', '5', 'x', ' ', ':', '9', 0xFF}, "59", 3, false},
      {"digits only: the symbols still insert", "", 1, {Ext, ScanCode::F1, ';', 'A'}, "\xFA\xFA\xC4", 4, false},
      {"digits only: Home, Delete and Backspace work",
       "1234",
       3,
       {Bs, Ext, ScanCode::Delete, Ext, ScanCode::Home},
       "14" + Blanks(5) + Blanks(7),
       1,
       false},
      {"digits only: capital S still deletes", "1234", 1, {'S'}, "234 ", 1, false},
      {"digits only: Left, Right and End do nothing",
       "1234",
       3,
       {Ext, ScanCode::Left, Ext, ScanCode::Right, Ext, ScanCode::End, 'K', 'M', 'O'},
       "1234",
       3,
       false},
      {"a field of length 0 keeps nothing", "ABC", 1, {'1', Ext, ScanCode::End, Ext, ScanCode::Right}, "", 1, true, 0},
      {"a negative length keeps nothing", "ABC", 1, {Enter}, "", 1, true, -4},
  };
  return cases;
}

TEST(ApplyEditKeyTest, KeyRules) {
  for (const KeyCase& keyCase : KeyCases()) {
    SCOPED_TRACE(keyCase.Name);
    std::string text = keyCase.Start;
    std::int16_t cursor = keyCase.StartCursor;
    for (const std::uint8_t code : keyCase.Codes) {
      ApplyEditKey(text, cursor, keyCase.L, keyCase.AnyChars, code);
      // Checked after each code, not just at the end, so an overlong text in between is caught.
      // The max is needed for negative lengths: -4 cast straight to size_t would be a huge limit
      // that any text meets.
      EXPECT_LE(text.size(), static_cast<std::size_t>(std::max<int>(keyCase.L, 0)));
    }
    EXPECT_EQ(text, keyCase.Expected);
    EXPECT_EQ(cursor, keyCase.ExpectedCursor);
  }
}

// The console holds on to the frontend and the clock, so both must stay declared above it; members
// are constructed in that order and destroyed in reverse.
class EditLineTest : public ::testing::Test {
 protected:
  HeadlessFrontend frontend;
  VirtualClock clock;
  TextConsole console{frontend, clock};
};

TEST_F(EditLineTest, ExtendedKeysFromTheKeyboardFollowTheSameRules) {
  std::string text = "AB";
  // Step by step: F1 puts FAh before "AB", 56h adds V and Alt+X a hyphen, giving FAh and "V-AB".
  // Home returns to 1, where the typed S deletes the FAh and appends one blank.
  frontend.PushKeys({Key::Scan(ScanCode::F1), Key::Scan(0x56), Key::Scan(AltLetterScanCode('x')),
                     Key::Scan(ScanCode::Home), Key::Char('S'), Key::Char(KeyChar::Enter)});
  EditLine(console, 4, 7, 72, true, text);
  EXPECT_EQ(text, "V-AB ");
  EXPECT_EQ(frontend.KeysLeft(), 0u);
}

TEST_F(EditLineTest, DrawsBracketsTextAndCursorEachPass) {
  std::string text = "ABCD";
  // Delete turns "ABCD" into "BCD " and x makes it "XBCD " with the cursor on 2. Enter changes
  // nothing, so the screen shows the pass drawn before it was read.
  frontend.PushKeys({Key::Scan(ScanCode::Delete), Key::Char('x'), Key::Char(KeyChar::Enter)});
  EditLine(console, 4, 7, 10, true, text);
  EXPECT_EQ(text, "XBCD ");
  // The last pass drew "XBCD " (the blank included); cells behind it keep
  // the cleared screen, the closing bracket stands at column 14.
  EXPECT_EQ(RowText(console.Screen(), 7).substr(0, 15), "  [XBCD      ] ");
  // The 1F run is five cells long, as long as the text with its blank, not the ten of the field.
  // The brackets in 09 stand at X - 1 = 3 and X + L = 14.
  EXPECT_EQ(RowAttrs(console.Screen(), 7, 2, 15), "07 09 1F 1F 1F 1F 1F 07 07 07 07 07 09 07");
  // Cursor position 2 in a field starting at column 4: 4 + 2 - 1 = 5.
  EXPECT_EQ(console.CursorColumn(), 5);
  EXPECT_EQ(console.CursorRow(), 7);
  EXPECT_EQ(console.CurrentAttr(), 0x09);
  EXPECT_EQ(console.Screen().CursorStartRegister(), 1);
  EXPECT_EQ(console.Screen().CursorEndRegister(), 8);
}

// The text is cut to L only when a key is applied, so the first pass still draws all eight
// characters. Two keys are scripted to get a second pass with the shortened text.
TEST_F(EditLineTest, ATooLongTextShowsWholeOnceAndTheBracketOverwritesIt) {
  std::string text = "ABCDEFGH";
  frontend.PushKeys({Key::Scan(ScanCode::Home), Key::Char(KeyChar::Enter)});
  EditLine(console, 4, 7, 5, true, text);
  EXPECT_EQ(text, "ABCDE");
  // First pass: "ABCDEFGH" from column 4, "]" over the F at column 9. The
  // second pass redraws only "ABCDE", so G and H stay on the screen.
  EXPECT_EQ(RowText(console.Screen(), 7).substr(0, 12), "  [ABCDE]GH ");
  EXPECT_EQ(RowAttrs(console.Screen(), 7, 3, 11), "09 1F 1F 1F 1F 1F 09 1F 1F");
}

TEST_F(EditLineTest, SensibleArgumentsAreAccepted) {
  struct Accepted {
    std::int16_t X, Y, L;
  };
  // These sit on the inner side of the limits: X from 2, which leaves room for the opening
  // bracket, to 79, Y from 1 to 25, and X + L up to 77, as in 2 + 75 and 79 - 2.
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
  // Each entry breaks one limit by one: X 1 and 80, Y 0 and 26, then X + L = 78 twice. The -10
  // keeps the sum at 70, so that X alone is at fault.
  for (const Rejected args : {Rejected{1, 7, 10}, Rejected{80, 7, -10}, Rejected{4, 0, 10}, Rejected{4, 26, 10},
                              Rejected{5, 7, 73}, Rejected{2, 1, 76}}) {
    SCOPED_TRACE(testing::Message() << "X=" << args.X << " Y=" << args.Y << " L=" << args.L);
    // A fresh console for each case, because the screen text and the bell count are compared as
    // totals.
    HeadlessFrontend keyboard;
    TextConsole screen{keyboard, clock};
    // Lets EditLine return if it wrongly accepts the arguments, so the failure below is reported
    // instead of the script running dry.
    keyboard.PushKey(Key::Char(KeyChar::Enter));
    std::string text = "keep";
    try {
      EditLine(screen, args.X, args.Y, args.L, true, text);
      ADD_FAILURE() << "expected the program to end";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.ExitCode, 0);
      EXPECT_EQ(exit.Stop, StopRequest::None);
    }
    EXPECT_EQ(ScreenText(screen.Screen()),
              "ERROR - X,Y or L are not sensible values !\n"
              "Programm halted.\n");
    EXPECT_EQ(screen.CursorRow(), 3);
    EXPECT_EQ(keyboard.Bells(), 5);
    EXPECT_EQ(text, "keep");
    EXPECT_EQ(keyboard.KeysLeft(), 1u);  // no key was read
    // The refusal comes before the editor sets its own cursor shape, which starts at 1 in the
    // drawing test above.
    EXPECT_EQ(screen.Screen().CursorStartRegister(), ScreenModel::DefaultCursorStart);
  }
}

}  // namespace
}  // namespace quill

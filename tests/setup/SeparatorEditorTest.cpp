/*
 * Runs the separator line's editing screen as a whole, from a ConfigRecord through scripted keys
 * to the drawn screen and the changed record. Keys are queued before EditSeparatorLine is called
 * and must end with Enter, which finishes the edit. Screen text is compared as UTF-8 glyphs, the
 * record's text as CP437 bytes.
 */
#include "setup/SeparatorEditor.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/KeyCodes.h"
#include "screen/ScreenDump.h"
#include "screen/TextConsole.h"
#include "support/HeadlessFrontend.h"
#include "support/RowAttrs.h"
#include "support/VirtualClock.h"

namespace quill {
namespace {

class SeparatorEditorTest : public ::testing::Test {
 protected:
  HeadlessFrontend frontend;
  VirtualClock clock;
  TextConsole console{frontend, clock};
  ConfigRecord record;

  // Rows 4 to 25 as text, trailing blanks cut: what the editing screen
  // draws below the title rows.
  std::string BodyText() const {
    std::string out;
    for (int row = 4; row <= ScreenModel::Rows; ++row) {
      std::string text = RowText(console.Screen(), row);
      // On a blank row the search returns npos, and npos + 1 wraps to 0, so the whole row is
      // erased.
      text.erase(text.find_last_not_of(' ') + 1);
      out += text + "\n";
    }
    return out;
  }
};

TEST_F(SeparatorEditorTest, ScreenShowsPromptLegendAndField) {
  record.SetSeparatorText("ABC");
  frontend.PushKeys({Key::Char('x'), Key::Scan(ScanCode::F1), Key::Char(KeyChar::Enter)});
  EditSeparatorLine(console, record);

  const std::string legendIndent(34, ' ');
  const std::string legend[] = {"≡[F01]≡ : ·", "≡[F02]≡ : ∙", "≡[F03]≡ : ■", "≡[F04]≡ : ∞", "≡[F05]≡ : φ",
                                "≡[F06]≡ : █", "≡[F07]≡ : ─", "≡[F08]≡ : ▀", "≡[F09]≡ : ▄"};
  // One line break for each row from 4 to 25: the prompt is on row 5, the field on row 7, the
  // legend on rows 10 to 18, and seven empty rows follow.
  std::string expected = "\n              eNTeR YouR SePeRaToR-LiNe...PReSS eNTeR iF FiNiSHeD!\n\n";
  expected += "  [X·ABC" + std::string(67, ' ') + "]\n\n\n";
  for (const std::string& line : legend) expected += legendIndent + line + "\n";
  expected += std::string(7, '\n');
  EXPECT_EQ(BodyText(), expected);

  const ScreenModel& screen = console.Screen();
  EXPECT_EQ(RowAttrs(screen, 5, 14, 16), "07 07 07");
  for (int row = 10; row <= 18; ++row) {
    SCOPED_TRACE(row);
    // The legend starts at column 35, so the one 0F is column 45, the symbol itself.
    EXPECT_EQ(RowAttrs(screen, row, 35, 46), "07 07 07 07 07 07 07 07 07 07 0F 07");
  }
  EXPECT_EQ(RowAttrs(screen, 7, 2, 10), "07 09 1F 1F 1F 1F 1F 07 07");
  // The closing bracket is at 76, the start column 4 plus the field's 72.
  EXPECT_EQ(RowAttrs(screen, 7, 75, 77), "07 09 07");
  EXPECT_EQ(console.CursorColumn(), 6);  // on the A, where the next character would go
  EXPECT_EQ(console.CursorRow(), 7);
}

TEST_F(SeparatorEditorTest, TheRecordGetsTheEditedText) {
  record.SetSeparatorText("ABC");
  frontend.PushKeys({Key::Char('x'), Key::Scan(ScanCode::F8), Key::Scan(ScanCode::F9), Key::Char(KeyChar::Enter)});
  EditSeparatorLine(console, record);
  // The literal is split because A, B and C are hex digits and would be read as part of the \xDC
  // escape.
  EXPECT_EQ(record.SeparatorText(), std::string("X\xDF\xDC") + "ABC");
  EXPECT_EQ(frontend.KeysLeft(), 0u);
}

TEST_F(SeparatorEditorTest, TheFieldShowsCapitalsAndPunctuationAsTyped) {
  // The record is left as constructed, and the result shows that its text starts out empty.
  frontend.PushText("-=Lantern ;<=>?@");
  frontend.PushKeys({Key::Scan(AltLetterScanCode('x')), Key::Scan(ScanCode::ShiftF1 + 2), Key::Scan(ScanCode::F7),
                     Key::Char(KeyChar::Enter)});
  EditSeparatorLine(console, record);
  EXPECT_EQ(record.SeparatorText(), "-=LANTERN ;<=>?@\xC4");
  // The count is in bytes: the line glyph takes three in UTF-8, so 23 bytes cover 21 columns.
  EXPECT_EQ(RowText(console.Screen(), 7).substr(0, 23), "  [-=LANTERN ;<=>?@─ ");
}

TEST_F(SeparatorEditorTest, AFullTextStaysAtSeventyTwoCharacters) {
  record.SetSeparatorText(std::string(72, '1'));
  // The 2 goes in at the first position and pushes the last 1 out of the field.
  frontend.PushKeys({Key::Char('2'), Key::Char(KeyChar::Enter)});
  EditSeparatorLine(console, record);
  EXPECT_EQ(record.SeparatorText(), "2" + std::string(71, '1'));
}

}  // namespace
}  // namespace quill

// Settings files from elsewhere through every screen of the setup: every
// value of the two length bytes and of every colour byte, in files shorter
// than a record, exactly one record long and longer. The screens must show
// what the record holds, each text byte as its CP437 glyph and each colour
// as its attribute, and Save & Quit must write one whole record. The
// sanitizer build checks that nothing reads past a field.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "config/ConfigRecord.h"
#include "screen/Frontend.h"
#include "setup/RunSetup.h"
#include "setup/SetupTestSupport.h"
#include "support/BadRecordFile.h"
#include "support/HeadlessFrontend.h"
#include "support/VirtualClock.h"

namespace quill {
namespace {

using namespace quill::testing;

using namespace RecordOffset;
constexpr std::size_t TextLengthAt = TextLength;
constexpr std::size_t TextAt = Text;
constexpr std::size_t AttrAt = Attr;
constexpr std::size_t CodeLengthAt = CodeLength;
constexpr std::size_t CodeAt = Code;
constexpr std::size_t ColourMapAt = ColourMap;
constexpr std::size_t AnsiMapAt = AnsiMap;

std::vector<std::uint8_t> FileContent(unsigned v, std::size_t size) { return BadRecordFileContent(v, size); }

// The record the file gives: missing bytes are 0, extra ones are not read.
std::vector<std::uint8_t> Stored(const std::vector<std::uint8_t>& content) {
  std::vector<std::uint8_t> record(content.begin(),
                                   content.begin() + static_cast<long>(std::min(content.size(), ConfigRecordSize)));
  record.resize(ConfigRecordSize, 0);
  return record;
}

// Scripted keys; keeps the screen as it stood at each key read.
class ScreenAtKeys final : public Frontend {
 public:
  explicit ScreenAtKeys(std::vector<Key> keys) : keys_(std::move(keys)) {}
  void Present(const ScreenModel& screen) override { last_ = &screen; }
  void Bell() override { ++Bells; }
  std::optional<Key> ReadKey(bool) override {
    if (Screens.size() == keys_.size()) throw KeyScriptExhausted();
    Screens.push_back(*last_);
    return keys_[Screens.size() - 1];
  }
  bool HasKeyboard() const override { return true; }
  StopRequest TakeStopRequest() override { return StopRequest::None; }
  void DiscardKeys() override {}
  void Finish(const ScreenModel&) override {}

  std::vector<ScreenModel> Screens;
  int Bells = 0;

 private:
  std::vector<Key> keys_;
  const ScreenModel* last_ = nullptr;
};

// Item 1 (the editor, left at once), item 2 (the separator colour list,
// declined), item 3 (all fifteen PCBoard screens, each declined), with
// the About item when asked, then Save & Quit.
constexpr std::size_t EditorKey = 1;
constexpr std::size_t FirstPcbKey = 8;
std::vector<Key> EveryScreen(bool about) {
  std::vector<Key> keys = {Enter, Enter, Down, Enter, Esc, Down, Down, Enter};
  for (int k = 0; k < 15; ++k) keys.push_back(Esc);
  if (about) keys.insert(keys.end(), {Down, Down, Down, Enter});
  keys.insert(keys.end(), {End, Enter});
  return keys;
}

// The attribute SetForeground gives colour c on black: blink above 15.
std::uint8_t ForegroundOnBlack(std::uint8_t colour) {
  return colour <= 15 ? colour : static_cast<std::uint8_t>((colour & 15) | 0x80);
}

struct Row {
  std::uint8_t Screen, Ansi;
  const char* Code;
};
constexpr Row ColourTable[] = {{2, 2, "32"}, {3, 6, "36"},  {4, 1, "31"}, {5, 5, "35"},
                               {9, 4, "34"}, {14, 3, "33"}, {15, 7, "37"}};
const Row* Find(std::uint8_t screen) {
  for (const Row& row : ColourTable) {
    if (row.Screen == screen) return &row;
  }
  return nullptr;
}

void ExpectFieldShowsText(const ScreenModel& screen, const std::vector<std::uint8_t>& record) {
  const std::size_t length = std::min<std::size_t>(record[TextLengthAt], 72);
  EXPECT_EQ(screen.CellAt(3, 7).Glyph, '[');
  for (std::size_t i = 0; i < length; ++i) {
    const Cell cell = screen.CellAt(4 + static_cast<int>(i), 7);
    EXPECT_EQ(cell.Glyph, record[TextAt + i]) << "text byte " << i;
    EXPECT_EQ(cell.Attr, 0x1F) << "text byte " << i;
  }
  EXPECT_EQ(screen.CellAt(76, 7).Glyph, ']');
  EXPECT_EQ(screen.CursorColumn(), 4);
  EXPECT_EQ(screen.CursorRow(), 7);
}

// The preview block of every PCBoard colour in the stored colour.
void ExpectPreviewShowsColours(const ScreenModel& screen, const std::vector<std::uint8_t>& record) {
  for (int j = 1; j <= 15; ++j) {
    const int column = 2 + 27 * ((j - 1) / 5) + 18;
    const int row = 19 + (j - 1) % 5;
    const std::uint8_t colour = record[ColourMapAt + static_cast<std::size_t>(j - 1)];
    for (int c = column; c < column + 3; ++c) {
      EXPECT_EQ(screen.CellAt(c, row).Glyph, 0xDB) << "colour " << j;
      EXPECT_EQ(screen.CellAt(c, row).Attr, ForegroundOnBlack(colour)) << "colour " << j << " stored " << int(colour);
    }
  }
}

// Save & Quit writes the record as loaded, the text's length within its
// field and the derived fields made from the colours.
void ExpectSavedRecord(const std::vector<std::uint8_t>& saved, const std::vector<std::uint8_t>& record) {
  ASSERT_EQ(saved.size(), ConfigRecordSize);
  std::vector<std::uint8_t> expected = record;
  expected[TextLengthAt] = std::min<std::uint8_t>(record[TextLengthAt], 72);
  if (const Row* row = Find(record[AttrAt])) {
    expected[CodeLengthAt] = 2;
    expected[CodeAt] = static_cast<std::uint8_t>(row->Code[0]);
    expected[CodeAt + 1] = static_cast<std::uint8_t>(row->Code[1]);
  }
  for (std::size_t k = 0; k < 15; ++k) {
    if (const Row* row = Find(record[ColourMapAt + k])) expected[AnsiMapAt + k] = row->Ansi;
  }
  EXPECT_EQ(saved, expected);
}

class BadRecordSetupTest : public ::testing::TestWithParam<std::size_t> {
 protected:
  BadRecordSetupTest() {
    paths.SettingsFile = scratch.Path() / "quill.cfg";
    paths.WorkFile = scratch.Path() / "files.2";
  }

  void RunEveryScreen(unsigned v, bool about) {
    const std::vector<std::uint8_t> content = FileContent(v, GetParam());
    const std::vector<std::uint8_t> record = Stored(content);
    WriteBytes(paths.SettingsFile, content);
    ScreenAtKeys frontend(EveryScreen(about));
    VirtualClock clock;
    TextConsole console(frontend, clock);
    ASSERT_EQ(RunSetup(console, paths).ExitCode, 0);
    // The About animation paces itself; nothing else in this walk pauses.
    EXPECT_EQ(clock.Pauses().empty(), !about) << clock.Pauses().size() << " pauses";
    ASSERT_GE(frontend.Screens.size(), FirstPcbKey + 15);
    ExpectFieldShowsText(frontend.Screens[EditorKey], record);
    for (std::size_t k = 0; k < 15; ++k) ExpectPreviewShowsColours(frontend.Screens[FirstPcbKey + k], record);
    // A BEL in the text is a glyph like any other, never a beep.
    EXPECT_EQ(frontend.Bells, 0);
    ExpectSavedRecord(ReadBytes(paths.SettingsFile), record);
  }

  ScratchDirectory scratch;
  QuillPaths paths;
};

TEST_P(BadRecordSetupTest, EveryFieldValueIsShownAsStoredAndSavedWhole) {
  for (unsigned v = 0; v < 256; ++v) {
    SCOPED_TRACE("file of " + std::to_string(GetParam()) + " bytes, value " + std::to_string(v));
    RunEveryScreen(v, false);
    if (HasFailure()) return;  // one value's report is enough to go on
  }
}

// The About screen does not read the record; once per file size is enough.
TEST_P(BadRecordSetupTest, TheAboutScreenRunsBetweenTheOthers) { RunEveryScreen(200, true); }

INSTANTIATE_TEST_SUITE_P(FileSizes, BadRecordSetupTest, ::testing::Values(1, 74, 76, 84, 100, 107, 200),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return "Bytes" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace quill

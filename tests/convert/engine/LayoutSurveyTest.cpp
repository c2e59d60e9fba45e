#include "convert/engine/LayoutSurvey.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/engine/RuleRunner.h"
#include "convert/engine/SeparatorStream.h"

namespace quill {
namespace {

using test::DosText;
using test::Lines;

ConfigRecord Cyan() {
  ConfigRecord config{};
  config.SetSeparatorCode("36");
  config.SetSeparatorText("-=-=-");
  return config;
}

const std::string S = "\x1B[36;1m-=-=-";
const std::string H1 = "FOO.ZIP      [00] Foo game";
const std::string H2 = "BAR.ZIP      [01] Bar tool";
const std::string H2Marked = "BAR.ZIP      [01] \xFF Bar tool";

struct SurveyCase {
  const char* Name;
  Lines List;
  EntryLayout Expected;
};

void PrintTo(const SurveyCase& c, std::ostream* os) { *os << c.Name; }

class LayoutSurveyTable : public testing::TestWithParam<SurveyCase> {};

// The choice, and a stream with auto writes what the stream in the layout
// chosen writes, in blocks of any size.
TEST_P(LayoutSurveyTable, ChoosesTheLayoutTheListShows) {
  const SurveyCase& c = GetParam();
  const std::string list = DosText(c.List);
  const LayoutChoice asked = c.Expected == EntryLayout::Counter ? LayoutChoice::Counter : LayoutChoice::Column1;
  SeparatorStream fixed(Cyan(), asked);
  const std::string expected = test::StreamThrough(list, fixed, 0);
  for (const std::size_t blockSize : {1u, 5u, 64u, 0u}) {
    SeparatorStream automatic(Cyan(), LayoutChoice::Auto);
    EXPECT_EQ(test::StreamThrough(list, automatic, blockSize), expected) << "blocks of " << blockSize;
    EXPECT_EQ(automatic.Layout(), c.Expected) << "blocks of " << blockSize;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutSurveyTable,
    testing::Values(
        SurveyCase{"CounterList", {H1, "                                  more", H2}, EntryLayout::Counter},
        SurveyCase{"NamesInColumnOne", {"FOO.ZIP  Foo", "  more", "README  Read me", "games"}, EntryLayout::Column1},
        // A heading in column 1 counts as a column1 head: one counter head holds its own against it.
        SurveyCase{"HeadingAndACounterHead", {"Welcome", "", H1}, EntryLayout::Counter},
        SurveyCase{"HeadingsOutnumberTheCounterHead", {"Games", "Tools", "More", H1}, EntryLayout::Column1},
        SurveyCase{"MoreCounterHeadsThanNames", {H1, H2, H1, "A.ZIP a", "B.ZIP b"}, EntryLayout::Counter},
        SurveyCase{"MoreNamesThanCounterHeads", {H1, H2, "A.ZIP a", "B.ZIP b", "C.ZIP c"}, EntryLayout::Column1},
        SurveyCase{"NoHeadAtAll", {" indented", "\tx", "-----", ""}, EntryLayout::Column1},
        SurveyCase{"EmptyList", {}, EntryLayout::Column1},
        // Converted before: the heads under the separators decide.
        SurveyCase{"ConvertedInCounterThenAPlainUpload",
                   {S, H1, "+\xFFmore", S, H2Marked, "NEW.ZIP  new upload", "NEW2.ZIP  another"},
                   EntryLayout::Counter},
        SurveyCase{"ConvertedInColumn1ThenCounterUploads",
                   {S, "A.ZIP  a", "+\xFFmore", H1, H2, H1},
                   EntryLayout::Column1},
        // The DOS tool left a separator where a bracket line stood: counter heads are still the most.
        SurveyCase{"DosToolsStraySeparator", {S, H1, S, "Utilities", S, H2Marked}, EntryLayout::Counter},
        // A sysop's own coloured heading is no separator.
        SurveyCase{"ColouredHeadingAboveNames", {"\x1B[1;33mNEW", "A.ZIP a", H1}, EntryLayout::Column1}),
    [](const testing::TestParamInfo<SurveyCase>& info) { return std::string(info.param.Name); });

// "  " and 60 bytes, with CR LF: 64 bytes a line.
Lines Filler(std::size_t lines) { return Lines(lines, "  " + std::string(60, 'x')); }

// The lines that start within the first 64 KiB decide, measured with CR LF
// ends whatever the list has: a counter head at 65,472 does, one at 65,536
// does not.
TEST(LayoutSurveyTest, OnlyLinesStartingInTheFirst64KiBCount) {
  for (const std::size_t before : {1023u, 1024u}) {
    Lines list = Filler(before);
    list.insert(list.end(), {H1, H2, "A.ZIP a"});
    const EntryLayout expected = before == 1023 ? EntryLayout::Counter : EntryLayout::Column1;
    const SeparatorRules rules = MakeSeparatorRules(Cyan(), EntryLayout::Counter, false);
    std::string lfLines;
    for (const std::string& line : list) lfLines += line + "\n";
    EXPECT_EQ(SurveyLayout(lfLines, rules), expected) << before;
    for (const bool lfEnds : {false, true}) {
      std::string bytes = lfEnds ? lfLines : DosText(list);
      SeparatorStream pass(Cyan(), LayoutChoice::Auto);
      test::StreamThrough(bytes, pass, 4096);
      EXPECT_EQ(pass.Layout(), expected) << before << (lfEnds ? " LF" : " CR LF");
    }
  }
}

// What a list without a code at its start was written into, as the pass
// goes: nothing until the layout is chosen, and that only once the first
// 64 KiB of lines are in (or the list ends).
class RecordingSink final : public LineSink {
 public:
  std::size_t Bytes = 0;

 private:
  void Overflow(std::string_view bytes) override { Bytes += bytes.size(); }
};

TEST(LayoutSurveyTest, NothingIsWrittenBeforeTheLayoutIsChosen) {
  SeparatorStream pass(Cyan(), LayoutChoice::Auto);
  RecordingSink out;
  const std::string line = "  " + std::string(60, 'x');
  std::size_t fed = 0;
  while (fed + 64 <= LayoutSurvey::Window) {
    pass.Feed(line, true, out);
    fed += 64;
  }
  EXPECT_EQ(out.Bytes, 0u);
  pass.Feed(H1, true, out);  // starts at 64 KiB: no part of the choice
  EXPECT_EQ(out.Bytes, 0u);
  pass.Feed(std::string(300, 'y'), false, out);  // past the window and the head's bytes
  EXPECT_GT(out.Bytes, LayoutSurvey::Window);
  EXPECT_EQ(pass.Layout(), EntryLayout::Column1);
  pass.Feed("", true, out);
  pass.Finish(out);
  EXPECT_EQ(pass.Counts().Lines, LayoutSurvey::Window / 64 + 2);
}

}  // namespace
}  // namespace quill

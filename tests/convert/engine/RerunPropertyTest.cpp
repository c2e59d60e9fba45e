// Generated boards' lists in each layout, with what real lists hold around
// their entries (headings, rules, boxes, coloured names and headings, old
// separators, marks, PCBoard codes, long lines, LF ends): a run over its
// own output gives the same bytes, and the way back gives the list again
// where it was in the DOS layout.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "convert/engine/InMemoryConversion.h"
#include "convert/engine/RuleRunner.h"
#include "convert/engine/SeparatorStream.h"

namespace quill {
namespace {

using test::DosText;
using test::Lines;

class ListMaker {
 public:
  explicit ListMaker(unsigned seed) : random_(seed) {}

  // Heads as a list in layout keeps them, with the lines between.
  Lines Make(EntryLayout layout) {
    Lines lines;
    const int areas = Pick(1, 4);
    for (int area = 0; area < areas; ++area) {
      Heading(lines);
      const int entries = Pick(1, 12);
      for (int entry = 0; entry < entries; ++entry) Entry(lines, layout);
    }
    return lines;
  }

  // A list in the DOS tool's layout, which the way back gives whole:
  // counter heads, descriptions indented by 34 blanks, text before them.
  Lines MakeDosLayout() {
    Lines lines = {"Files of the month", "=================="};
    const int entries = Pick(1, 20);
    for (int entry = 0; entry < entries; ++entry) {
      lines.push_back(Counter(Name(true)) + " " + Words());
      for (int more = Pick(0, 3); more > 0; --more) lines.push_back(std::string(34, ' ') + Words());
    }
    return lines;
  }

  // Names in column 1 and their descriptions, as the counter layout finds
  // no entry in.
  Lines MakeNames() {
    Lines lines = {" Aminet CD", ""};
    for (int entry = Pick(1, 20); entry > 0; --entry) {
      lines.push_back(Name(OneIn(2)) + "  " + Words());
      if (OneIn(2)) lines.push_back("\t\t  " + Words());
    }
    return lines;
  }

 private:
  int Pick(int least, int most) { return std::uniform_int_distribution<int>(least, most)(random_); }
  bool OneIn(int n) { return Pick(1, n) == 1; }

  std::string Words() {
    static const char* const words[] = {"game",    "tool", "v1.2",   "@X0Enew",  "sysop@Xanadu.org",
                                        "(ok)",    "(c)",  "Zone",   "\xB0\xB1", "@XMODEM",
                                        "@X1Fhot", "docs", "EGA/VGA"};
    std::string text;
    for (int n = Pick(1, 6); n > 0; --n) text += std::string(words[Pick(0, 12)]) + " ";
    return text;
  }

  std::string Name(bool extension) {
    static const char* const stems[] = {"DOOM", "pkz204g", "README", "A", "Z_80-1", "MAKEFILE", "games"};
    static const char* const extensions[] = {".ZIP", ".lha", ".TXT", ".tar.gz", ".ARJ"};
    std::string name = stems[Pick(0, 6)];
    if (extension) name += extensions[Pick(0, 4)];
    return name;
  }

  std::string Counter(std::string name) {
    name.resize(13, ' ');
    return name + "[" + std::to_string(Pick(10, 99)) + "]";
  }

  void Heading(Lines& lines) {
    switch (Pick(0, 7)) {
      case 0:
        lines.insert(lines.end(), {"\xDA\xC4\xC4 Games \xC4\xC4\xBF", "\xB3 DOS \xB3", "\xC0\xC4\xC4\xD9"});
        break;
      case 1:
        lines.insert(lines.end(), {" Walnut Creek CDROM", " ------------------"});
        break;
      case 2:
        lines.push_back("\x1B[0;1m*** NEW FILES ***");
        break;
      case 3:
        lines.push_back("\x1B[1;33mUploads this week");
        break;
      case 4:
        lines.push_back("\x08Marked heading");
        break;
      case 5:
        lines.push_back("\x1B[40;1m\xC9\xCD\xCD\xBB");
        break;
      case 6:
        lines.push_back("");
        break;
      default:
        break;
    }
  }

  void Entry(Lines& lines, EntryLayout layout) {
    // An earlier run's separator, of the setup's colours or none.
    if (OneIn(3)) lines.push_back(OneIn(2) ? "\x1B[32;1m===" : "\x1B[;1m");
    std::string head;
    switch (layout) {
      case EntryLayout::Counter:
        head = Counter(Name(true)) + (OneIn(2) ? "  " : " ") + Words();
        break;
      case EntryLayout::Name:
        head = Name(true) + "  " + Words();
        break;
      case EntryLayout::Column1:
        head = Name(OneIn(2)) + (OneIn(2) ? "  12,345  03-27-92  " : "  ") + Words();
        if (OneIn(5)) head = "\x1B[33;1m" + head;  // a name coloured as a separator is coloured
        if (OneIn(5)) head = "@X0E" + head;
        break;
    }
    if (OneIn(10)) head += std::string(300, 'L');
    lines.push_back(head);
    for (int more = Pick(0, 4); more > 0; --more) {
      switch (Pick(0, 5)) {
        case 0:
          lines.push_back(std::string(34, ' ') + Words());
          break;
        case 1:
          lines.push_back("\t\t  " + Words());
          break;
        case 2:
          lines.push_back(std::string(31, ' ') + "| " + Words());
          break;
        case 3:
          lines.push_back("+\xFF" + Words());
          break;
        case 4:
          lines.push_back(" ");
          break;
        default:
          lines.push_back("  -------");
          break;
      }
    }
  }

  std::mt19937 random_;
};

ConfigRecord Settings() {
  ConfigRecord config{};
  config.SetSeparatorCode("36");
  config.SetSeparatorText("\xC4\xC4 @X0Fnew \xC4\xC4");
  for (int n = 1; n <= ConfigRecord::PcbColours; ++n) config.AnsiMap(n) = static_cast<std::uint8_t>(n % 8);
  return config;
}

std::string WithLfEnds(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(RerunPropertyTest, ARunOverItsOwnOutputGivesTheSameBytes) {
  const ConfigRecord config = Settings();
  for (unsigned seed = 1; seed <= 150; ++seed) {
    for (const EntryLayout made : {EntryLayout::Counter, EntryLayout::Name, EntryLayout::Column1}) {
      ListMaker maker(seed);
      const Lines list = maker.Make(made);
      const std::string bytes = seed % 3 == 0 ? WithLfEnds(list) : DosText(list);
      for (const LayoutChoice choice :
           {LayoutChoice::Auto, LayoutChoice::Counter, LayoutChoice::Name, LayoutChoice::Column1}) {
        for (const bool pcb : {false, true}) {
          // The one change a rerun makes, as the DOS tool made it: a head
          // that begins with a code the pcb run converts is no head any more
          // in the counter layout, which reads the columns as they are.
          const bool codeFirst = made == EntryLayout::Column1 && choice == LayoutChoice::Counter;
          if (pcb && codeFirst) continue;
          const RuleSet rules = test::MarkRules(pcb, choice);
          const std::string first = ConvertListInMemory(bytes, config, rules);
          ASSERT_EQ(ConvertListInMemory(first, config, rules), first)
              << "seed " << seed << ", made " << LayoutName(made) << ", run " << static_cast<int>(choice)
              << (pcb ? " pcb" : "") << "\n"
              << testing::PrintToString(bytes);
        }
      }
    }
  }
}

// Auto takes the layout each list was made in: counter for the counter
// lists, column1 for the others (a name with an extension is a column1 head).
TEST(RerunPropertyTest, AutoTakesTheLayoutTheListWasMadeIn) {
  for (unsigned seed = 1; seed <= 150; ++seed) {
    for (const EntryLayout made : {EntryLayout::Counter, EntryLayout::Name, EntryLayout::Column1}) {
      ListMaker maker(seed);
      SeparatorStream pass(Settings(), LayoutChoice::Auto);
      test::StreamThrough(DosText(maker.Make(made)), pass, 0);
      EXPECT_EQ(pass.Layout(), made == EntryLayout::Counter ? EntryLayout::Counter : EntryLayout::Column1)
          << "seed " << seed << ", made " << LayoutName(made);
    }
  }
}

// The way back: a list in the DOS layout comes back byte for byte from a
// run (plain, in its layout or auto's), and a list spoiled by a run in the
// wrong layout (every line marked as text) from the marks.
TEST(RerunPropertyTest, StripGivesTheDosLayoutListBack) {
  const ConfigRecord config = Settings();
  const RuleSet strip{.Pass = ListPass::Strip};
  for (unsigned seed = 1; seed <= 100; ++seed) {
    ListMaker maker(seed);
    const std::string original = DosText(maker.MakeDosLayout());
    for (const LayoutChoice choice : {LayoutChoice::Auto, LayoutChoice::Counter}) {
      const std::string converted = ConvertListInMemory(original, config, test::MarkRules(false, choice));
      ASSERT_NE(converted, original);
      EXPECT_EQ(ConvertListInMemory(converted, config, strip), original) << "seed " << seed;
    }
    const std::string names = DosText(maker.MakeNames());
    const std::string spoiled = ConvertListInMemory(names, config, test::MarkRules(false, LayoutChoice::Counter));
    ASSERT_EQ(spoiled.find("\r\n\x1B"), std::string::npos);  // every line marked as text
    EXPECT_EQ(ConvertListInMemory(spoiled, config, strip), names) << "seed " << seed;
  }
}

}  // namespace
}  // namespace quill

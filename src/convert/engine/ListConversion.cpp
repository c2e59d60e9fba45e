/*
 * Runs a list through the separator rule, chained to the colour rule in PcbMode, then copies what
 * follows a Ctrl-Z around the rules. The counts gathered on the way show afterwards whether the
 * list was converted in another layout, and the error category turns that finding into a message.
 */
#include "convert/engine/ListConversion.h"

#include <optional>

#include "convert/engine/ChainedRules.h"

namespace quill {

Result<ListCounts> ConvertList(LineReader& reader, const ConfigRecord& config, const ListRules& rules, LineSink& out,
                               PassProgress& progress) {
  SeparatorStream separator(config, rules.Entries);
  std::optional<ColourStream> colours;
  std::optional<ChainedRules> both;
  LineRule* rule = &separator;
  if (rules.PcbMode) {
    colours.emplace(config);
    // Every colour code begins with "@": a line without one comes out of
    // the colour rule as it went in.
    rule = &both.emplace(separator, *colours, '@');
  }
  if (Status streamed = StreamLines(reader, *rule, out, progress); !streamed) return streamed.Failure();
  // Has to follow StreamLines, which leaves the reader at the Ctrl-Z when there is one; these
  // bytes are in no count.
  if (Status tail = reader.CopyTail(out); !tail) return tail.Failure();
  return ListCounts{separator.Counts(), colours ? colours->Counts() : ColourCounts{}};
}

const char* LayoutName(EntryLayout layout) { return layout == EntryLayout::Name ? "name" : "counter"; }

bool FoundNoEntry(const ListCounts& counts) { return counts.Separators.Lines > 0 && counts.Separators.EntryHeads == 0; }

bool ConvertedInOtherLayout(const ListCounts& counts) {
  return FoundNoEntry(counts) && counts.Separators.OldSeparatorsRemoved > 0;
}

namespace {

class OtherLayoutCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "quill layout"; }
  std::string message(int value) const override {
    const auto layout = static_cast<EntryLayout>(value);
    const EntryLayout other = layout == EntryLayout::Name ? EntryLayout::Counter : EntryLayout::Name;
    return std::string("it has separator lines but no entry head in the ") + LayoutName(layout) +
           " layout: it was converted in another one (--entries=" + LayoutName(other) + ")";
  }
};

}  // namespace

std::error_code ConvertedInAnotherLayout(EntryLayout layout) {
  // An error_code points to its category and compares it by address, so one instance serves all
  // calls and outlives every error made here.
  static const OtherLayoutCategory category;
  return {static_cast<int>(layout), category};
}

}  // namespace quill

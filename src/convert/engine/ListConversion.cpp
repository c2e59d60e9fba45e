#include "convert/engine/ListConversion.h"

#include <optional>

#include "convert/engine/ChainedRules.h"

namespace quill {

Result<ListCounts> ConvertList(LineReader& reader, const ConfigRecord& config, const RuleSet& rules, LineSink& out,
                               PassProgress& progress) {
  SeparatorStream separator(config, rules.Entries, rules.Strips() ? SeparatorWork::Strip : SeparatorWork::Mark,
                            rules.Colours());
  std::optional<ColourStream> colours;
  std::optional<ChainedRules> both;
  LineRule* rule = &separator;
  if (rules.Colours()) {
    colours.emplace(config);
    // Every colour code begins with "@": a line without one comes out of
    // the colour rule as it went in.
    rule = &both.emplace(separator, *colours, '@');
  }
  if (Status streamed = StreamLines(reader, *rule, out, progress); !streamed) return streamed.Failure();
  if (Status tail = reader.CopyTail(out); !tail) return tail.Failure();
  return ListCounts{.Separators = separator.Counts(),
                    .Colours = colours ? colours->Counts() : ColourCounts{},
                    .Layout = separator.Layout(),
                    .LayoutAsked = AskedLayout(rules.Entries).has_value(),
                    .AutoFinds = std::nullopt};
}

bool FoundNoEntry(const ListCounts& counts) { return counts.Separators.Lines > 0 && counts.Separators.EntryHeads == 0; }

bool ConvertedInOtherLayout(const ListCounts& counts) {
  return counts.AutoFinds && FoundNoEntry(counts) && counts.Separators.SeparatorsAboveHeads > 0;
}

namespace {

class OtherLayoutCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "quill layout"; }
  std::string message(int value) const override {
    const auto asked = static_cast<EntryLayout>(value & 0xFF);
    const auto autoTakes = static_cast<EntryLayout>(value >> 8);
    return std::string("it has separator lines but no entry head in the ") + LayoutName(asked) +
           " layout: it was converted in another one (--entries=auto takes the " + LayoutName(autoTakes) + " layout)";
  }
};

}  // namespace

std::error_code ConvertedInAnotherLayout(EntryLayout asked, EntryLayout autoTakes) {
  static const OtherLayoutCategory category;
  return {static_cast<int>(asked) | (static_cast<int>(autoTakes) << 8), category};
}

}  // namespace quill

/*
 * Sets up the rules for a list, streams the reader's lines through them and reads the counts back
 * out. The rules live as long as the converter, so a further Convert goes on from the state the
 * last one left. The rest judges such counts and packs two layouts into an error code, which its
 * category turns into a message.
 */
#include "convert/engine/ListConversion.h"

namespace quill {

// rule_ points at a member of this same object, so a copy would still run the original's rules.
ListConverter::ListConverter(const ConfigRecord& config, const RuleSet& rules)
    : rules_(rules),
      separator_(config, rules.Entries, rules.Strips() ? SeparatorWork::Strip : SeparatorWork::Mark, rules.Colours()),
      rule_(&separator_) {
  if (rules.Colours()) {
    colours_.emplace(config);
    // Every colour code begins with "@": a line without one comes out of
    // the colour rule as it went in.
    rule_ = &both_.emplace(separator_, *colours_, '@');
  }
}

Status ListConverter::Convert(LineReader& reader, LineSink& out, PassProgress& progress) {
  if (Status streamed = StreamLines(reader, *rule_, out, progress); !streamed) return streamed.Failure();
  // Reached only once Finish has written what the rule held, so the tail comes last.
  return reader.CopyTail(out);
}

ListCounts ListConverter::Counts() const {
  return ListCounts{.Separators = separator_.Counts(),
                    .Colours = colours_ ? colours_->Counts() : ColourCounts{},
                    .Layout = separator_.Layout(),
                    .LayoutAsked = AskedLayout(rules_.Entries).has_value(),
                    .AutoFinds = std::nullopt};
}

Result<ListCounts> ConvertList(LineReader& reader, const ConfigRecord& config, const RuleSet& rules, LineSink& out,
                               PassProgress& progress) {
  ListConverter converter(config, rules);
  if (Status converted = converter.Convert(reader, out, progress); !converted) return converted.Failure();
  return converter.Counts();
}

bool FoundNoEntry(const ListCounts& counts) { return counts.Separators.Lines > 0 && counts.Separators.EntryHeads == 0; }

// False on counts straight from Counts, which leaves AutoFinds empty; FindWithAuto fills it.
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
  // An error_code keeps only its category's address, so this object must outlive the codes made
  // with it.
  static const OtherLayoutCategory category;
  // Layouts 1 and 2 give 1 | 512 = 513; message gets them back as 513 & 0xFF = 1 and 513 >> 8 = 2.
  return {static_cast<int>(asked) | (static_cast<int>(autoTakes) << 8), category};
}

}  // namespace quill

#include "convert/engine/ListConversion.h"

namespace quill {

ListConverter::ListConverter(const ConfigRecord& config, const ListRules& rules)
    : separator_(config, rules.Entries), rule_(&separator_) {
  if (rules.PcbMode) {
    colours_.emplace(config);
    // Every colour code begins with "@": a line without one comes out of
    // the colour rule as it went in.
    rule_ = &both_.emplace(separator_, *colours_, '@');
  }
}

Status ListConverter::Convert(LineReader& reader, LineSink& out, PassProgress& progress) {
  if (Status streamed = StreamLines(reader, *rule_, out, progress); !streamed) return streamed.Failure();
  return reader.CopyTail(out);
}

ListCounts ListConverter::Counts() const {
  return ListCounts{separator_.Counts(), colours_ ? colours_->Counts() : ColourCounts{}};
}

Result<ListCounts> ConvertList(LineReader& reader, const ConfigRecord& config, const ListRules& rules, LineSink& out,
                               PassProgress& progress) {
  ListConverter converter(config, rules);
  if (Status converted = converter.Convert(reader, out, progress); !converted) return converted.Failure();
  return converter.Counts();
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
  static const OtherLayoutCategory category;
  return {static_cast<int>(layout), category};
}

}  // namespace quill

#pragma once
// The conversion of a list's bytes, the same for a run and for a preview:
// the lines through the separator rule and, with pcb, the colour rule
// chained after it, in one reading (or through the way back, for strip);
// then, where the list ended at a Ctrl-Z that more bytes follow, those
// bytes as they are.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "config/ConfigRecord.h"
#include "convert/engine/ChainedRules.h"
#include "convert/engine/ColourPass.h"
#include "convert/engine/LineReader.h"
#include "convert/engine/LineRule.h"
#include "convert/engine/LineSink.h"
#include "convert/engine/RuleSet.h"
#include "convert/engine/SeparatorStream.h"
#include "platform/Result.h"

namespace quill {

// What --entries=auto makes of a list: its layout and the entries found.
struct LayoutFinding {
  EntryLayout Layout = EntryLayout::Counter;
  std::size_t Entries = 0;
};

// What the rules did, counted as they did it.
struct ListCounts {
  SeparatorCounts Separators;
  ColourCounts Colours;
  EntryLayout Layout = EntryLayout::Counter;  // the one taken, asked for or chosen
  bool LayoutAsked = false;
  // Where the layout asked for found no entry: what auto finds instead.
  std::optional<LayoutFinding> AutoFinds;
};

Result<ListCounts> ConvertList(LineReader& reader, const ConfigRecord& config, const RuleSet& rules, LineSink& out,
                               PassProgress& progress);

// The rules kept over a list's bytes read in more than one go: lines that
// a list gained at its end, converted after the rest, come out as one
// conversion of the longer list writes them, where the bytes before them
// ended at a line end and held no Ctrl-Z.
class ListConverter {
 public:
  ListConverter(const ConfigRecord& config, const RuleSet& rules);
  ListConverter(const ListConverter&) = delete;
  ListConverter& operator=(const ListConverter&) = delete;
  ~ListConverter() = default;

  // Every line reader gives, after the lines converted before.
  Status Convert(LineReader& reader, LineSink& out, PassProgress& progress);
  ListCounts Counts() const;
  // Lines read after the ones converted so far come out as one conversion
  // of the longer list writes them: no line's kind was decided for want of
  // the line after it.
  bool ContinuesAlike() const { return separator_.ContinuesAlike(); }
  // auto chose the layout from every line there was (a list shorter than
  // its window): more lines could choose another, KeepsLayoutWith tells.
  bool LayoutChosenAtEnd() const { return separator_.LayoutChosenAtFinish(); }
  bool KeepsLayoutWith(std::string_view more) const { return separator_.KeepsLayoutWith(more); }

 private:
  const RuleSet rules_;
  SeparatorStream separator_;
  std::optional<ColourStream> colours_;
  std::optional<ChainedRules> both_;
  LineRule* rule_;
};

// A list counted so must not be written: the layout asked for finds no
// entry head in it (what auto finds was looked for), but separator lines
// stand above heads of another, so it was converted in that one, and this
// run would mark every entry as text for good.
bool ConvertedInOtherLayout(const ListCounts& counts);
// The reason of an Error for such a list, naming the layout auto takes.
std::error_code ConvertedInAnotherLayout(EntryLayout asked, EntryLayout autoTakes);
// A list with lines and no entry head in its layout: worth a warning.
bool FoundNoEntry(const ListCounts& counts);

}  // namespace quill
